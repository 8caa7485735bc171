// LOAD of positions and games, LOAD NEXT and LOAD PREV, and what bad files get.

#include "records/game_load.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board/fen.h"
#include "board/position.h"
#include "driver/game_control.h"
#include "frontend/commands.h"
#include "records/game_save.h"
#include "records/position_file.h"
#include "shell/settings.h"
#include "support/engine_folder.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

// The games cover one difficulty each: a mate, move text with a comment, a variation and a $ mark,
// an illegal king move, and a start from a FEN with a promotion to a knight. The tests refer to
// them by number, so their order matters.
const char* const FourGames =
    "[Event \"First\"]\n[White \"Anna\"]\n[Black \"Bert\"]\n[Result \"1-0\"]\n\n"
    "1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0\n\n"
    "[Event \"Second\"]\n[White \"Carl\"]\n[Black \"Dora\"]\n[Result \"1/2-1/2\"]\n\n"
    "1. d4 {a comment} d5 (1... Nf6 2. c4) 2. c4 $1 e6 1/2-1/2\n\n"
    "[Event \"Third\"]\n[White \"Emil\"]\n[Black \"Fred\"]\n[Result \"0-1\"]\n\n"
    "1. e4 e5 2. Ke3 Nc6 0-1\n\n"
    "[Event \"Fourth\"]\n[White \"Gina\"]\n[Black \"Hugo\"]\n[Result \"*\"]\n"
    "[SetUp \"1\"]\n[FEN \"4k3/P7/8/8/8/8/8/4K3 w - - 0 40\"]\n\n"
    "40. a8=N Kd7 *\n";

class GameLoad : public EngineInFolder {
protected:
    void SetUp() override {
        // The base class has to set up first: it provides the folder, and the event name set
        // afterwards would otherwise be at its mercy.
        EngineInFolder::SetUp();
        Event = std::string("?");  // a temporary: GCC 12 warns falsely on assigning the literal
    }

    void Write(const std::string& name, const std::string& text) const {
        // Lets a name contain a subfolder, as in "games/x.pgn"; for a plain name this is the test
        // folder itself.
        fs::create_directories((folder / name).parent_path());
        WriteFile(folder / name, text);
    }
    static bool Has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

}  // namespace

TEST_F(GameLoad, PgnGamesOneByOneWithTheirTagsAndResults) {
    Write("club.pgn", FourGames);
    // The name comes without its extension, which the file type supplies, and the number picks the
    // second game.
    std::string reply = CommandReply("load pgn club 2");
    EXPECT_TRUE(Has(reply, "result: 1/2-1/2\n")) << reply;
    // The position after 1. d4 d5 2. c4 e6. Had the variation been played, a black knight would
    // stand on f6.
    EXPECT_EQ(PositionToFen(), "rnbqkbnr/ppp2ppp/4p3/3p4/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 0 3");
    EXPECT_EQ(Name, "Carl");
    EXPECT_EQ(SecondPlayerName, "Dora");
    EXPECT_EQ(Event, "Second");
    EXPECT_EQ(LoadedGameResult, "1/2-1/2");
    // Counted in half-moves: two by each side.
    EXPECT_EQ(HistoryLength, 4);
    EXPECT_EQ(ForwardLimit, 4);  // the moves can be taken back and replayed
    // Records are numbered from 1, so number 3 is White's second move.
    EXPECT_STREQ(GameRecord[3].San, "c4");

    EXPECT_TRUE(Has(CommandReply("load prev"), "result: 1-0"));
    EXPECT_EQ(HistoryLength, 7);
    EXPECT_STREQ(GameRecord[7].San, "Qxf7#");
    EXPECT_TRUE(Has(CommandReply("load prev"), "no previous game"));

    // Game 3 breaks off at its illegal move; its first moves stand.
    reply = CommandReply("load next");
    // The refused LOAD PREV stayed at game 1, so the first LOAD NEXT gives game 2 and this one
    // game 3.
    reply = CommandReply("load next");
    EXPECT_TRUE(Has(reply, "Error (illegal move in game 3) Ke3\n")) << reply;
    EXPECT_TRUE(Has(reply, "result: 0-1\n"));
    // Only e4 and e5 were played before the illegal king move; the result still comes from the
    // file.
    EXPECT_EQ(HistoryLength, 2);

    // Game 4 starts from its FEN; the list of a loaded game names its players.
    EXPECT_TRUE(Has(CommandReply("load next"), "result: *"));
    EXPECT_EQ(StartFen, "4k3/P7/8/8/8/8/8/4K3 w - - 0 40");
    // The pawn became a knight, not a queen. The king move then set the half-move clock to 1 and
    // the move number to 41.
    EXPECT_EQ(PositionToFen(), "N7/3k4/8/8/8/8/8/4K3 w - - 1 41");
    EXPECT_TRUE(Has(MoveListText(""), "[White \"Gina\"]\n[Black \"Hugo\"]\n"));

    // Running past the last game is reported once in full and then briefly. LOAD PREV from there
    // returns to the last game, number 4, and not to the one before it.
    EXPECT_TRUE(Has(CommandReply("load next"), "end of file or game not found\n"));
    EXPECT_EQ(CommandReply("load next"), "end of file\n");
    EXPECT_TRUE(Has(CommandReply("load prev"), "result: *"));
}

TEST_F(GameLoad, WhereTheGamesBeginIsKeptWhileTheFileStaysTheSame) {
    std::string many;
    // Odd rounds open with e4 and even ones with d4, so the first move shows whether the right
    // game or its neighbour was loaded.
    for (int i = 1; i <= 300; ++i)
        many += "[Round \"" + std::to_string(i) + "\"]\n\n1. " + (i % 2 ? "e4" : "d4") + " *\n\n";
    Write("many.pgn", many);
    CommandReply("load pgn many 1");
    for (int i = 2; i <= 250; ++i) CommandReply("load next");
    EXPECT_EQ(LoadedFile.Number, 250);
    EXPECT_STREQ(GameRecord[1].San, "d4");
    // Jumps ahead of the games visited so far, so the places of games 251 to 299 still have to be
    // found.
    CommandReply("load pgn many 299");
    EXPECT_STREQ(GameRecord[1].San, "e4");

    // A file that changed is read afresh.
    Write("many.pgn", "[Round \"1\"]\n\n1. c4 *\n\n" + many);
    CommandReply("load pgn many 250");
    EXPECT_STREQ(GameRecord[1].San, "e4");
}

TEST_F(GameLoad, PositionFilesSkipBlankAndCommentLines) {
    Write("positions.fen",
          "; three positions\n\n"
          "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n"
          "   \n"
          "this is no position\n"
          "4k3/8/8/8/8/8/8/4KQ2 b - - 5 30\n");
    CommandReply("load fen positions 3");
    EXPECT_EQ(PositionToFen(), "4k3/8/8/8/8/8/8/4KQ2 b - - 5 30");
    EXPECT_EQ(LoadedFile.LineNumber, 6);
    // The broken line is a position that does not set up: it is reported, and NEXT goes on.
    const std::string broken = CommandReply("load prev");
    EXPECT_TRUE(Has(broken, "ERROR (")) << broken;
    EXPECT_FALSE(FenError.empty());
    // A position that can't be set up leaves the starting position on the board, not the one
    // loaded before.
    EXPECT_EQ(PositionToFen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    CommandReply("load next");
    EXPECT_EQ(PositionToFen(), "4k3/8/8/8/8/8/8/4KQ2 b - - 5 30");
    EXPECT_EQ(CommandReply("load next"), "end of file or position not found\n");
    EXPECT_EQ(CommandReply("load next"), "end of file\n");
    // As with games, LOAD PREV after the end returns to the last position.
    CommandReply("load prev");
    EXPECT_EQ(PositionToFen(), "4k3/8/8/8/8/8/8/4KQ2 b - - 5 30");
    // Without a number the first position is loaded; a name in quotes may carry its extension.
    CommandReply("load fen \"positions.fen\"");
    EXPECT_EQ(PositionToFen(), "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    EXPECT_EQ(CommandReply("load prev"), "no previous position\n");
}

TEST_F(GameLoad, EpdRecordsWithTheirSolutions) {
    const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
    // Five records from the same position. The first hides "bm" and "am" inside a quoted text and
    // adds unknown operations, none of which may be taken for a solution.
    Write("suite.epd", start + " bm e4 Nf3; id \"bm Ke2; am d4\"; c0 \"unknown ops\"; zz 1;\n" +
                           start + " bm g1f3; am e4;\n" + start + " bm Ke2;\n" + start +
                           " id \"nothing\";\n" + start + " bm e4; am d4;\n");
    EXPECT_EQ(CommandReply("load epd suite").find("WARNING"), std::string::npos);
    EXPECT_EQ(BestMoveList, "e4 Nf3");
    EXPECT_EQ(AvoidMoveList, "");
    // The move is understood from its squares and stored in its short form, so the list below
    // holds Nf3.
    EXPECT_TRUE(Has(CommandReply("load next"),
                    "WARNING: wrong SAN notation \"g1f3\" - the correct notation should be: Nf3"));
    EXPECT_EQ(BestMoveList, "Nf3");
    EXPECT_EQ(AvoidMoveList, "e4");
    // The king's own pawn stands on e2, so this move can't be played in the starting position.
    EXPECT_TRUE(Has(CommandReply("load next"), "WARNING: illegal best move \"Ke2\""));
    EXPECT_TRUE(Has(CommandReply("load next"), "ERROR: no best move (bm) or avoid move (am)"));
    EXPECT_TRUE(
        Has(CommandReply("load next"), "WARNING: solutions in best move (bm) AND avoid move (am)"));
    // The operand ends at the semicolon and loses the spaces around it.
    EXPECT_EQ(EpdOperand("k7/8 w - - bm  Qxh7+ ;", "bm"), "Qxh7+");
    // A quote that is never closed takes in the rest of the line, so the "bm" behind it does not
    // count.
    EXPECT_EQ(EpdOperand("x \"unmatched bm e4", "bm"), "");
}

TEST_F(GameLoad, BadFilesGetOneClearLine) {
    fs::create_directories(folder / "dir.pgn");
    Write("empty.pgn", "");
    // The literal is split after \x7f because E is a hexadecimal digit and would be read as part
    // of the escape.
    const char binary[] =
        "\x7f"
        "ELF\0\x01\x02\xff\xfe[\0\0\n\x01";
    Write("binary.pgn", std::string(binary, sizeof binary - 1));
    Write("open.pgn", "[White \"Open\"]\n\n1. e4 {never closed e5 2. Nf3 *\n");
    // A comment of two million characters between two moves: both moves must still be read.
    Write("long.pgn", "[White \"Long\"]\n\n1. e4 {" + std::string(2000000, 'x') + "} e5 *\n");
    // The position ends at character 631 of a line of 1232, so it survives when the line is cut at
    // 1023 characters; the x at the end falls away.
    Write("long.fen", std::string(600, ' ') + "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1" +
                          std::string(600, ' ') + "x\n");
    const struct {
        const char* Line;
        const char* Reply;
    } cases[] = {
        {"load pgn missing", "ERROR: 2 (Can't open \"missing.pgn\"\n"},
        {"load pgn dir", "ERROR: 21 (Can't open \"dir.pgn\"\n"},
        {"load fen missing", "ERROR: 2 (Can't open \"missing.fen\"\n"},
        {"load epd \"no such/suite\" 3", "ERROR: 2 (Can't open \"no such/suite.epd\"\n"},
        {"load pgn empty", "end of file or game not found\n"},
        {"load pgn binary", "end of file or game not found\n"},
        {"load fen empty.pgn", "end of file or position not found\n"},
        {"load next", "end of file or position not found\n"},
        {"load next", "end of file\n"},
        {"load list \"games/00001 x.txt\"", ""},
        {"load",
         "Error (unknown command)\nTry: LOAD type \"filename\"\n"
         "where type can be: EPD, FEN, PGN or LIST\n\n"},
        {"load board x",
         "Error (unknown command)\nTry: LOAD type \"filename\"\n"
         "where type can be: EPD, FEN, PGN or LIST\n\n"},
    };
    // The order of the cases counts: the two LOAD NEXT lines go on from the empty file opened just
    // before them.
    for (const auto& c : cases) {
        const std::string reply = CommandReply(c.Line);
        // A PGN load starts with "new game" and "force mode".
        const std::size_t begin = Has(reply, "force mode\n") ? reply.find("force mode\n") + 11 : 0;
        // Compares only what follows that start, the 11 characters of "force mode" and its newline
        // included.
        EXPECT_EQ(reply.substr(begin), c.Reply) << c.Line;
    }
    ResetLoadedFile();  // as a new test run does
    EXPECT_EQ(CommandReply("load next"),
              "Error: Try first to load a position or game from a file (see \"HELP LOAD\")\n");

    // An open comment ends at the end of the file: the moves before it stand, and it is said.
    EXPECT_TRUE(Has(CommandReply("load pgn open"), "WARNING: unterminated comment in game 1\n"));
    // Everything after the open brace belongs to the comment, so e4 is the only move.
    EXPECT_EQ(HistoryLength, 1);
    EXPECT_EQ(Name, "Open");
    EXPECT_TRUE(Has(CommandReply("load pgn long"), "result: *"));
    EXPECT_EQ(HistoryLength, 2);
    CommandReply("load fen long");
    EXPECT_EQ(PositionToFen(), "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    EXPECT_EQ(FenWarning, "EPD string in file is longer than 1023 characters");
}
