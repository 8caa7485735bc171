// The board commands as a GUI and a person use them: set-up, typed moves, take-backs and
// replays, the editor, the side to move, the game-end lines, and the perft and divide counts
// (which also serve here to look at the position the engine holds).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialogue.h"

namespace {

// The node count of "perft N" in the engine's current position, or -1.
long long PerftNodes(Dialogue& engine, int depth) {
    const std::vector<std::string> lines = Exchange(engine, {"perft " + std::to_string(depth)});
    // The line looks like "perft 3 nodes 8902 time ... ms". With the prefix cut off, stoll reads
    // the digits and stops at the next space, so the time needs no handling.
    const std::string prefix = "perft " + std::to_string(depth) + " nodes ";
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0) return std::stoll(line.substr(prefix.size()));
    return -1;
}

// An xboard engine in force mode: it plays no moves of its own.
struct XboardEngine {
    Dialogue engine{{.Arguments = {"xboard"}}};
    XboardEngine() { Exchange(engine, {"force"}); }
    // Sent from the destructor so that the engine is told to quit even when a failed ASSERT leaves
    // the test early; the engine member is destroyed only after this.
    ~XboardEngine() { engine.Send("quit"); }
};

}  // namespace

TEST(BoardDialogue, PerftAndDivideCountTheMoveTree) {
    XboardEngine x;
    const std::vector<std::string> perft = Exchange(x.engine, {"perft 3"});
    ASSERT_EQ(perft.size(), 1u);
    // The time differs from run to run, so only the text before it and the closing " ms" are
    // compared.
    EXPECT_EQ(perft[0].rfind("perft 3 nodes 8902 time ", 0), 0u) << perft[0];
    EXPECT_EQ(perft[0].substr(perft[0].size() - 3), " ms");
    EXPECT_EQ(PerftNodes(x.engine, 1), 20);
    EXPECT_EQ(Exchange(x.engine, {"PERFT 2"}).size(), 1u);  // any case

    const std::vector<std::string> divide = Exchange(x.engine, {"divide 2"});
    // One line for each of the 20 first moves, then the total. Every first move allows 20 replies,
    // which makes the 400 nodes of the last line.
    ASSERT_EQ(divide.size(), 21u);
    EXPECT_EQ(divide[0], "h2h3 20");
    EXPECT_EQ(divide[19], "b1c3 20");
    EXPECT_EQ(divide[20].rfind("perft 2 nodes 400 time ", 0), 0u);

    // Promotions appear with a lower-case letter.
    Exchange(x.engine, {"setboard 7k/4P3/8/8/8/8/8/4K3 w - - 0 1"});
    const std::vector<std::string> promotions = Exchange(x.engine, {"divide 1"});
    ASSERT_GE(promotions.size(), 4u);
    // The order is checked as well as the letter: the queen promotion comes before the knight.
    EXPECT_EQ(promotions[0], "e7e8q 1");
    EXPECT_EQ(promotions[1], "e7e8n 1");

    // The depth has to be a single number in range. Zero, 21, a negative number, a word, nothing
    // at all and two numbers get the same error, with the command repeated as typed; divide shares
    // the perft wording.
    for (const char* wrong : {"perft 0", "perft 21", "perft x", "perft", "perft 2 3", "divide -1"})
        EXPECT_EQ(Exchange(x.engine, {wrong}),
                  std::vector<std::string>{std::string("Error (wrong perft depth): ") + wrong});
}

TEST(BoardDialogue, MovesUndoRemoveAndForward) {
    XboardEngine x;
    EXPECT_EQ(Exchange(x.engine, {"undo"}),
              std::vector<std::string>{"tellusererror No moves to undo!"});
    // Coordinate and SAN texts can be mixed, and accepted moves print nothing in force mode.
    EXPECT_EQ(Exchange(x.engine, {"e2e4", "e7e5", "Nf3"}), std::vector<std::string>{});
    EXPECT_EQ(PerftNodes(x.engine, 1), 29);  // Black after 1. e4 e5 2. Nf3
    // "remove" takes back two half-moves, here Nf3 and e7e5, while "undo" takes back one. Together
    // they return to the initial position, which the 8902 nodes confirm.
    Exchange(x.engine, {"remove"});
    EXPECT_EQ(PerftNodes(x.engine, 1), 20);  // Black after 1. e4
    Exchange(x.engine, {"undo"});
    EXPECT_EQ(PerftNodes(x.engine, 3), 8902);
    // "forward" and "+" each replay one half-move, so the moves taken back above must still be
    // stored.
    Exchange(x.engine, {"forward", "+"});
    EXPECT_EQ(PerftNodes(x.engine, 1), 29);  // White after 1. e4 e5
    Exchange(x.engine, {"begin"});
    EXPECT_EQ(PerftNodes(x.engine, 1), 20);
    // "end" goes to the last stored half-move, not just to where the game stood before "begin", so
    // Nf3 is on the board again.
    Exchange(x.engine, {"end"});
    EXPECT_EQ(PerftNodes(x.engine, 1), 29);  // Black again, after 2. Nf3
    EXPECT_EQ(Exchange(x.engine, {"forward"}),
              std::vector<std::string>{"tellusererror No moves to go forward"});
    // A new move drops the moves that could have been replayed.
    EXPECT_EQ(Exchange(x.engine, {"--", "d7d5", "++"}),
              std::vector<std::string>{"tellusererror No moves to go forward"});
    // "--" went back two half-moves to 1. e4, and d7d5 then replaced e7e5 as the reply. The count
    // of 31 shows that the refused "++" left the new position alone.
    EXPECT_EQ(PerftNodes(x.engine, 1), 31);  // White after 1. e4 d5
}

TEST(BoardDialogue, IllegalMovesGetOneLine) {
    XboardEngine x;
    EXPECT_EQ(Exchange(x.engine, {"e2e5"}),
              std::vector<std::string>{"Error (unknown command or illegal move): e2e5"});
    // The usermove form gets a second line, "Illegal move:", which is the reply the xboard
    // protocol defines; a bare move gets only the error line.
    EXPECT_EQ(Exchange(x.engine, {"usermove e2e5"}),
              (std::vector<std::string>{"Error (unknown command or illegal move): e2e5",
                                        "Illegal move: e2e5"}));
    EXPECT_EQ(Exchange(x.engine, {"usermove e2e4"}), std::vector<std::string>{});
    // Black's 20 replies show that the silent usermove was really played.
    EXPECT_EQ(PerftNodes(x.engine, 1), 20);
}

TEST(BoardDialogue, SetboardAndItsErrors) {
    XboardEngine x;
    // A refused position is answered with two lines, the reason and then the FEN text as it was
    // sent.
    EXPECT_EQ(Exchange(x.engine, {"setboard 8/8/8/8/8/8/8/8 w - - 0 1"}),
              (std::vector<std::string>{"tellusererror Ravenmoor says \"illegal number of kings\"",
                                        "8/8/8/8/8/8/8/8 w - - 0 1"}));
    EXPECT_EQ(PerftNodes(x.engine, 2), 400);  // left in the initial position
    EXPECT_EQ(
        Exchange(x.engine,
                 {"setboard r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"}),
        std::vector<std::string>{});
    // A widely used perft position with both sides able to castle; 97862 is its known count at
    // depth 3, so a wrongly read piece or castling right would most likely show.
    EXPECT_EQ(PerftNodes(x.engine, 3), 97862);
}

TEST(BoardDialogue, GameEndLinesInForceMode) {
    XboardEngine x;
    // The shortest possible mate. The engine announces the result although force mode keeps it
    // from playing.
    EXPECT_EQ(Exchange(x.engine, {"f2f3", "e7e5", "g2g4", "d8h4"}),
              std::vector<std::string>{"0-1 {Ravenmoor says black mates}"});
}

TEST(BoardDialogue, EditorBuildsThePosition) {
    XboardEngine x;
    // "#" clears the board, the pieces that follow are white until "c" switches to black, and "."
    // leaves the editor.
    EXPECT_EQ(Exchange(x.engine, {"edit", "#", "Ke1", "c", "Ke8", "Qd8", "."}),
              std::vector<std::string>{});
    EXPECT_EQ(PerftNodes(x.engine, 1), 3);  // Ke2, Kf1, Kf2: the queen holds the d-file
    // Leaving the editor with an empty board is reported but not undone: the illegal position
    // stays, and the commands below have to be refused one by one.
    EXPECT_EQ(
        Exchange(x.engine, {"edit", "#", "."}),
        std::vector<std::string>{
            "tellusererror Ravenmoor says \"ILLEGAL POSITION\" (each side must have one king)"});
    EXPECT_EQ(Exchange(x.engine, {"e2e4"}),
              std::vector<std::string>{"Error (unknown command or illegal move): e2e4"});
    EXPECT_EQ(Exchange(x.engine, {"perft 1"}),
              std::vector<std::string>{
                  "Error (Illegal position: each side must have one king): perft 1"});
    // Here the whole command is repeated, "usermove" included, and no "Illegal move:" line
    // follows, unlike an illegal move in a legal position.
    EXPECT_EQ(Exchange(x.engine, {"usermove e2e4"}),
              std::vector<std::string>{"Error (unknown command or illegal move): usermove e2e4"});
    EXPECT_EQ(
        Exchange(x.engine, {"go"}),
        std::vector<std::string>{"Error (Illegal position: each side must have one king): go"});
}

TEST(BoardDialogue, HistoryLimitRefusesTheMoveAndTheGameGoesOn) {
    XboardEngine x;
    // Move number 500 with White to move means 499 full moves, or 998 half-moves, already played.
    // Kd1 and Kd8 bring the game to exactly 1000, so Ke1 is the first move refused.
    Exchange(x.engine, {"setboard 4k3/8/8/8/8/8/8/4K3 w - - 0 500", "Kd1", "Kd8"});
    EXPECT_EQ(Exchange(x.engine, {"Ke1"}),
              std::vector<std::string>{"Error (the game has reached 1000 half-moves, no more moves "
                                       "can be played): Ke1"});
    EXPECT_EQ(PerftNodes(x.engine, 1), 5);  // still White to move with the king on d1
    // The GUI that asks the engine to move hears why no move comes.
    EXPECT_EQ(Exchange(x.engine, {"go", "force"}),
              std::vector<std::string>{"Error (the game has reached 1000 half-moves, no more "
                                       "moves can be played)"});
    // Taking back Kd8 makes room for one half-move, so Kf8 is accepted and the game is at the
    // limit again. White's king on d1 again has five moves.
    Exchange(x.engine, {"undo", "Kf8"});
    EXPECT_EQ(PerftNodes(x.engine, 1), 5);
    // Move number 502 would mean 1002 half-moves before the first move, which is beyond the limit,
    // so the set-up itself is refused.
    EXPECT_EQ(Exchange(x.engine, {"setboard 4k3/8/8/8/8/8/8/4K3 w - - 0 502"}),
              (std::vector<std::string>{"tellusererror Ravenmoor says \"move number too high\"",
                                        "4k3/8/8/8/8/8/8/4K3 w - - 0 502"}));
}

TEST(TextDialogue, ShowRotateAndTheSideToMove) {
    Dialogue engine;
    // Without this the engine could start playing by itself while the test looks at the board.
    engine.Send("force");
    engine.Send("show");
    EXPECT_FALSE(engine.WaitForLineContaining("8  r n b q k b n r <- black").empty());
    EXPECT_FALSE(engine.WaitForLineContaining("1  R N B Q K B N R <- white").empty());
    EXPECT_TRUE(engine.WaitForText("   a b c d e f g h\n"));
    EXPECT_FALSE(
        engine.WaitForLineContaining("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1")
            .empty());
    engine.Send("rotate");
    // Rotating reverses the files as well as the ranks, so the king now stands left of the queen
    // and the letters run from h to a.
    EXPECT_FALSE(engine.WaitForLineContaining("1  R N B K Q B N R <- white").empty());
    EXPECT_TRUE(engine.WaitForText("   h g f e d c b a\n"));
    engine.Send("black");
    EXPECT_FALSE(
        engine.WaitForLineContaining("side to move is now black (Ravenmoor plays white)").empty());
    // "black" has just given White to the engine, so it must be put back into force mode before
    // Nf6, or it would answer with a move of its own.
    engine.Send("force");
    engine.Send("Nf6");
    EXPECT_FALSE(engine.WaitForLineContaining("your move: g8f6").empty());
    EXPECT_FALSE(
        engine.WaitForLineContaining("rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 1 1")
            .empty());
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

// A person's mistyped SETBOARD is refused with the set-up's reason, and the game on the board
// stays, moves and all; a GUI's refused FEN (above) and a load of a file's faulty position
// still leave the initial position.
TEST(TextDialogue, ARefusedSetboardKeepsTheGame) {
    Dialogue engine({.Files = {{"bad.fen", "4k3/8/8/8/8/8/8/K3K3 w - - 0 1\n"}}});
    const std::string afterE4E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2";
    engine.Send("force");
    engine.Send("e2e4");
    engine.Send("e7e5");
    ASSERT_FALSE(engine.WaitForLineContaining(afterE4E5).empty());
    const struct {
        const char* Fen;
        const char* Reason;
    } cases[] = {
        {"hello", "illegal FEN string: hello"},
        {"4k3/8/8/8/8/8/8/K3K3 w - - 0 1", "illegal number of kings"},
        {"R3k3/8/8/8/8/8/8/4K3 w - - 0 1", "white to move but black king in check"},
        {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "wrong character for side to move"},
    };
    for (const auto& c : cases) {
        engine.Send(std::string("setboard ") + c.Fen);
        EXPECT_FALSE(engine.WaitForLineContaining(std::string("ERROR (") + c.Reason + ")").empty())
            << c.Fen;
        engine.Send("show");
        EXPECT_EQ(engine.WaitForLineContaining(" w KQkq - 0 "), afterE4E5) << c.Fen;
    }
    // So in analysis: the position analysed stays.
    engine.Send("analyze");
    engine.Send("setboard hello");
    EXPECT_FALSE(engine.WaitForLineContaining("ERROR (illegal FEN string: hello)").empty());
    engine.Send("exit");
    engine.Send("show");
    EXPECT_EQ(engine.WaitForLineContaining(" w KQkq - 0 "), afterE4E5);
    // The game goes on: the moves are still there to take back.
    engine.Send("undo");
    EXPECT_FALSE(
        engine.WaitForLineContaining("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1")
            .empty());
    // A load's faulty position is the file's fault, and gives the initial position.
    engine.Send("load fen bad");
    EXPECT_FALSE(engine.WaitForLineContaining("ERROR (illegal number of kings)").empty());
    engine.Send("show");
    EXPECT_EQ(engine.WaitForLineContaining(" w KQkq - 0 "),
              "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}
