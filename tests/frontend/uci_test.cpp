#include "frontend/uci.h"

#include <gtest/gtest.h>

#include <string>

#include "board/notation.h"
#include "board/position.h"
#include "driver/game.h"
#include "driver/game_control.h"
#include "driver/thinking.h"
#include "driver/thinking_input.h"
#include "driver/time_control.h"
#include "frontend/commands.h"
#include "params/parameters.h"
#include "search/search.h"
#include "search/statistics.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/reader.h"
#include "shell/settings.h"
#include "support/engine.h"

namespace {

// Each test starts from a fresh engine that has just switched to UCI (its reply discarded).
class Uci : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        ResetUci();
        Reply("uci");
    }
    void TearDown() override {
        if (CommandWaiting()) TakeCommand();
        ResetUci();
        ResetEngine();
    }

    // What one UCI line writes to standard output.
    static std::string Reply(const std::string& line) {
        ::testing::internal::CaptureStdout();
        if (UciMode.load())
            HandleUciCommand(line);
        else
            HandleCommand(line);
        return ::testing::internal::GetCapturedStdout();
    }

    // The moves of the game since its set-up, in coordinate notation.
    static std::string GameMoves() {
        std::string moves;
        for (int n = HistoryStart + 1; n <= HistoryLength; ++n)
            moves += (moves.empty() ? "" : " ") + std::string(GameRecord[n].Coordinate);
        return moves;
    }

    // A line that waits in the mailbox, as the reader thread leaves it.
    static void Pending(const std::string& line) {
        CommandMailbox.Line = line;
        CommandMailbox.Waiting.store(true, std::memory_order_release);
    }

    // The engine's answer `move`, played and announced as a turn of the UCI dialogue does it.
    static void EngineAnswers(const std::string& move) {
        ASSERT_TRUE(PlayUserMove(move));
        TurnMove turn;
        turn.Source = TurnMove::SourceKind::Search;
        turn.Text = move;
        ::testing::internal::CaptureStdout();
        SendBestMove(turn);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "bestmove " + move + "\n");
    }

    // "go" with `limits` from the current position; returns what it wrote.
    static std::string Go(const std::string& limits) { return Reply(limits); }
};

TEST_F(Uci, SwitchIdentifiesWithTheValuesInForce) {
    ResetEngine();
    Hash = 64;
    TBPath = "/tables";
    EXPECT_EQ(Reply("UCI"),
              "\n"
              "id name Ravenmoor 1.0u\n"
              "id author " +
                  std::string(AuthorName) +
                  "\n"
                  "option name Hash type spin default 64 min 1 max 1048576\n"
                  "option name NalimovCache type spin default 1 min 1 max 64\n"
                  "option name NalimovPath type string default /tables\n"
                  "option name GaviotaTbCache type spin default 1 min 1 max 64\n"
                  "option name GaviotaTbPath type string default /tables\n"
                  "option name OwnBook type check default true\n"
                  "option name Ponder type check default false\n"
                  "option name Clear_Hash type button\n"
                  "option name Move Overhead type spin default 10 min 0 max 5000\n"
                  "option name MultiPV type spin default 1 min 1 max 64\n"
                  "option name Threads type spin default 1 min 1 max 64\n"
                  "option name UCI_LimitStrength type check default false\n"
                  "option name UCI_Elo type spin default " +
                  std::to_string(DefaultStrengthElo) + " min " +
                  std::to_string(LowestStrengthElo) + " max " +
                  std::to_string(HighestStrengthElo) +
                  "\n"
                  "uciok\n");
    EXPECT_TRUE(UciMode.load());
    EXPECT_FALSE(XboardMode.load());
    EXPECT_EQ(Notation, "CN");
    EXPECT_FALSE(OutputFlags.MoveNr);

    // UCI writes an empty string as "<empty>" (a bare "default" names no value).
    TBPath.clear();
    const std::string reply = Reply("uci");
    EXPECT_NE(reply.find("option name NalimovPath type string default <empty>\n"),
              std::string::npos)
        << reply;
    EXPECT_NE(reply.find("option name GaviotaTbPath type string default <empty>\n"),
              std::string::npos)
        << reply;
}

TEST_F(Uci, ReadyDebugEchoAndHandOver) {
    EXPECT_EQ(Reply("isready"), "readyok\n");
    EXPECT_EQ(Reply("debug on"), "");
    EXPECT_EQ(Reply("isready"), "info string (command received: \"isready\")\nreadyok\n");
    EXPECT_EQ(Reply("debug off"), "info string (command received: \"debug off\")\n");
    EXPECT_EQ(Reply("isready"), "readyok\n");
    // Lines without a UCI row reach the text interpreter.
    EXPECT_EQ(Reply("stop"), "");
    EXPECT_EQ(Reply("register later"), "Error (unknown command or illegal move): register later\n");
    // The engine never ponders in UCI: "ponderhit" has nothing to act on, and must not reach the
    // text command PONDER, which would take it for a switch.
    const bool ponderingDisabled = PonderingDisabled;
    EXPECT_EQ(Reply("ponderhit"), "");
    EXPECT_EQ(PonderingDisabled, ponderingDisabled);
    EXPECT_EQ(Reply("textmode"), "switched to text mode\n");
    EXPECT_FALSE(UciMode.load());
}

struct LimitCase {
    const char* Line;
    int Type;
    int Depth;         // checked for depth levels
    int BaseTime;      // checked for a fixed time per move
    int White, Black;  // clocks, checked for clock levels
    int Increment;     // checked for clock levels
    int MovesLeft;     // checked for a moves-per-time level
    bool Infinite;
};

TEST_F(Uci, GoLimitsBecomeTheLevel) {
    const LimitCase cases[] = {
        {"GO INFINITE", LevelDepth, 64, 0, 0, 0, 0, 0, true},
        {"GO NODES 5000", LevelDepth, 64, 0, 0, 0, 0, 0, false},
        {"GO MATE 3", LevelDepth, 64, 0, 0, 0, 0, 0, false},
        {"GO DEPTH 99", LevelDepth, 64, 0, 0, 0, 0, 0, false},
        {"GO DEPTH 0", LevelDepth, 1, 0, 0, 0, 0, 0, false},
        {"GO DEPTH", LevelDepth, 1, 0, 0, 0, 0, 0, false},
        {"GO DEPTH 7 WTIME 1000", LevelDepth, 7, 0, 0, 0, 0, 0, false},
        {"GO MOVETIME 5", LevelTimePerMove, 0, 1, 0, 0, 0, 0, false},
        {"GO MOVETIME 2500", LevelTimePerMove, 0, 250, 0, 0, 0, 0, false},
        {"GO WTIME 60000 BTIME 60000 MOVESTOGO 20", LevelMovesPerTime, 0, 0, 6000, 6000, 0, 20,
         false},
        {"GO WTIME 1009 BTIME 2000 WINC 100 BINC 300", LevelIncrement, 0, 0, 100, 200, 10, 0,
         false},
        {"GO BTIME 500", LevelIncrement, 0, 0, 0, 50, 0, 0, false},
    };
    for (const LimitCase& c : cases) {
        ResetEngine();
        const TurnLimits limits = ParseGoLimits(c.Line);
        ApplyTurnLevel(limits);
        EXPECT_EQ(TimeControl.Type, c.Type) << c.Line;
        EXPECT_EQ(limits.Infinite, c.Infinite) << c.Line;
        if (c.Type == LevelDepth) {
            EXPECT_EQ(TimeControl.SearchDepth, c.Depth) << c.Line;
        }
        if (c.Type == LevelTimePerMove) {
            EXPECT_EQ(TimeControl.BaseTime, c.BaseTime) << c.Line;
            EXPECT_EQ(Limits.HardLimit, c.BaseTime) << c.Line;
            EXPECT_EQ(TimeControl.MovesPerPeriod, 1) << c.Line;
        }
        if (c.Type >= LevelMovesPerTime) {
            EXPECT_EQ(WhiteClock, c.White) << c.Line;
            EXPECT_EQ(BlackClock, c.Black) << c.Line;
            EXPECT_EQ(TimeControl.Increment, c.Increment) << c.Line;
        }
        if (c.Type == LevelMovesPerTime) {
            EXPECT_EQ(TimeControl.PeriodEnd - GameMoveNumber() + 1, c.MovesLeft) << c.Line;
        }
    }
}

TEST_F(Uci, GoTakesTheIncrementOfTheSideToMove) {
    Reply("position startpos moves e2e4");
    ApplyTurnLevel(ParseGoLimits("GO WTIME 1000 BTIME 2000 WINC 100 BINC 300"));
    EXPECT_EQ(TimeControl.Increment, 30);
    // Moves to go count from the current move: after 1. e4 d5 2. Nf3 it is move 2 for Black.
    Reply("position startpos moves e2e4 d7d5 g1f3");
    ApplyTurnLevel(ParseGoLimits("GO WTIME 1000 BTIME 2000 MOVESTOGO 5"));
    EXPECT_EQ(TimeControl.PeriodEnd, 6);
    EXPECT_EQ(TimeControl.PeriodEnd - GameMoveNumber() + 1, 5);
}

TEST_F(Uci, PositionSetsUpAndPlaysTheMoves) {
    EXPECT_EQ(Reply("position startpos moves e2e4 e7e5 g1f3"), "");
    EXPECT_EQ(GameMoves(), "e2e4 e7e5 g1f3");
    EXPECT_EQ(SideToMove, Black);
    EXPECT_EQ(ComputerSide, 0);

    // Promotions come in lower case, and a FEN may stand without moves.
    Reply("position fen 8/4P3/8/8/8/8/k7/4K3 w - - 0 1 moves e7e8q");
    EXPECT_EQ(Board[95], Queen);  // e8
    Reply("position fen 8/4P3/8/8/8/8/k7/4K3 w - - 0 1 moves e7e8n");
    EXPECT_EQ(Board[95], Knight);
    Reply("position fen 4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_EQ(Board[28], Rook);  // h1
    EXPECT_EQ(GameMoves(), "");

    // An illegal move is reported and skipped; the others are still played.
    EXPECT_EQ(Reply("position startpos moves e2e4 e2e5 e7e5"), "info string illegal move: e2e5\n");
    EXPECT_EQ(GameMoves(), "e2e4 e7e5");
}

TEST_F(Uci, RejectedFenPlaysNoMoves) {
    std::string reply = Reply("position fen 8/8/8/8/8/8/8/8 w - - 0 1 moves e2e4");
    EXPECT_EQ(reply.rfind("info string ERROR (", 0), 0u) << reply;
    EXPECT_EQ(GameMoves(), "");
    // Nothing continues from it either.
    Reply("position fen 8/8/8/8/8/8/8/8 w - - 0 1 moves e2e4 e7e5");
    EXPECT_EQ(GameMoves(), "");
}

TEST_F(Uci, ContinuationPlaysOnlyTheNewMove) {
    Reply("position startpos moves e2e4");
    // The engine's answer, as the turn plays and announces it.
    EngineAnswers("e7e5");
    EXPECT_EQ(UciLastMoveList, "e2e4 e7e5");

    // A full set-up would start the game statistics again; a continuation keeps them.
    GameStats.Nodes = 777;
    Reply("position startpos moves e2e4 e7e5 g1f3");
    EXPECT_EQ(GameMoves(), "e2e4 e7e5 g1f3");
    EXPECT_EQ(GameStats.Nodes, 777u);
    EXPECT_EQ(UciLastMoveList, "e2e4 e7e5 g1f3");

    // Two new moves at once: a full set-up.
    Reply("position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5");
    EXPECT_EQ(GameMoves(), "e2e4 e7e5 g1f3 b8c6 f1b5");
    EXPECT_EQ(GameStats.Nodes, 0u);
}

TEST_F(Uci, ContinuationNeedsTheEnginesGameUnchanged) {
    Reply("position startpos moves e2e4 e7e5");
    Reply("ucinewgame");
    EXPECT_EQ(GameMoves(), "");
    // The list adds one move to the last one, but the engine's game was started anew.
    Reply("position startpos moves e2e4 e7e5 g1f3");
    EXPECT_EQ(GameMoves(), "e2e4 e7e5 g1f3");

    Reply("undo");
    Reply("position startpos moves e2e4 e7e5 g1f3 b8c6");
    EXPECT_EQ(GameMoves(), "e2e4 e7e5 g1f3 b8c6");
}

TEST_F(Uci, FenPositionsAreSetUpInFullEveryTime) {
    const std::string fen = "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    Reply(fen + " moves e2e4");
    EngineAnswers("e7e5");
    GameStats.Nodes = 777;
    Reply(fen + " moves e2e4 e7e5 g1f3");
    EXPECT_EQ(GameMoves(), "e2e4 e7e5 g1f3");
    EXPECT_EQ(GameStats.Nodes, 0u);
}

TEST_F(Uci, SetOptionChangesEveryOption) {
    const int hash = Hash;
    Reply("setoption name Hash value 0");
    EXPECT_EQ(Hash, hash);
    Reply("setoption name Hash value x");
    EXPECT_EQ(Hash, hash);
    Reply("setoption name Hash value 16");
    EXPECT_EQ(Hash, 16);
    Reply("setoption name Hash value 64");
    EXPECT_EQ(Hash, 64);
    EXPECT_EQ(PawnHash, 2);  // each table keeps its own size
    Reply("setoption name PawnHash value 8");
    EXPECT_EQ(PawnHash, 8);
    Reply("setoption name Hash value 32");
    EXPECT_EQ(PawnHash, 8);

    Reply("setoption name NalimovPath value /data/TB files");
    EXPECT_EQ(TBPath, "/data/TB");  // the value ends at its first blank
    Reply("setoption name NalimovPath value");
    EXPECT_EQ(TBPath, "/data/TB");
    Reply("setoption name NalimovCache value 0");
    EXPECT_EQ(TBCacheSize, 1);
    Reply("setoption name NalimovCache value 8");
    EXPECT_EQ(TBCacheSize, 8);

    UseBook = true;
    Reply("setoption name OwnBook value false");
    EXPECT_FALSE(UseBook);
    Reply("setoption name OwnBook value");
    EXPECT_FALSE(UseBook);
    Reply("setoption name OwnBook value true");
    EXPECT_FALSE(UseBook);  // no book file can be opened, so the book stays off

    Reply("setoption name LogFile value false");
    EXPECT_FALSE(UseLogfile);

    // Clear_Hash and unknown names answer nothing.
    EXPECT_EQ(Reply("setoption name Clear_Hash"), "");
    EXPECT_EQ(Reply("setoption name Style value Risky"), "");
    EXPECT_EQ(Reply("setoption name Move value 30"), "");  // a name is all of its words
    EXPECT_EQ(MoveOverhead, 10);

    // Move Overhead: a name of two words, milliseconds from 0 to 5000.
    EXPECT_EQ(Reply("setoption name Move Overhead value 30"), "");
    EXPECT_EQ(MoveOverhead, 30);
    EXPECT_EQ(Reply("SETOPTION NAME move overhead VALUE 0"), "");
    EXPECT_EQ(MoveOverhead, 0);
    EXPECT_EQ(Reply("setoption name Move Overhead value 5000"), "");
    EXPECT_EQ(MoveOverhead, 5000);
    for (const char* refused :
         {"setoption name Move Overhead value 5001", "setoption name Move Overhead value -1",
          "setoption name Move Overhead value x", "setoption name Move Overhead"}) {
        EXPECT_EQ(Reply(refused),
                  std::string("info string Error (wrong value, Move Overhead is 0 to 5000 ms): ") +
                      refused + "\n");
        EXPECT_EQ(MoveOverhead, 5000) << refused;
    }

    // MultiPV: 1 to 64 lines.
    EXPECT_EQ(Reply("setoption name MultiPV value 5"), "");
    EXPECT_EQ(MultiPv, 5);
    for (const char* refused : {"setoption name MultiPV value 0", "setoption name MultiPV value 65",
                                "setoption name MultiPV"}) {
        EXPECT_EQ(Reply(refused), std::string("info string Error (wrong value, MultiPV is 1 to "
                                              "64): ") +
                                      refused + "\n");
        EXPECT_EQ(MultiPv, 5) << refused;
    }
    // The strength limit: a switch, and a rating within the calibrated range.
    EXPECT_EQ(Reply("setoption name UCI_LimitStrength value true"), "");
    EXPECT_TRUE(LimitStrength);
    EXPECT_EQ(Reply("setoption name UCI_LimitStrength value maybe"), "");
    EXPECT_TRUE(LimitStrength);
    const std::string lowest = std::to_string(LowestStrengthElo);
    const std::string highest = std::to_string(HighestStrengthElo);
    EXPECT_EQ(Reply("setoption name UCI_Elo value " + highest), "");
    EXPECT_EQ(StrengthElo, HighestStrengthElo);
    EXPECT_EQ(Reply("setoption name UCI_Elo value " + lowest), "");
    EXPECT_EQ(StrengthElo, LowestStrengthElo);
    for (const std::string& refused :
         {"setoption name UCI_Elo value " + std::to_string(LowestStrengthElo - 1),
          "setoption name UCI_Elo value " + std::to_string(HighestStrengthElo + 1),
          std::string("setoption name UCI_Elo value strong"), std::string("setoption name UCI_Elo")}) {
        EXPECT_EQ(Reply(refused), "info string Error (wrong value, UCI_Elo is " + lowest + " to " +
                                      highest + "): " + refused + "\n");
        EXPECT_EQ(StrengthElo, LowestStrengthElo) << refused;
    }
    EXPECT_EQ(Reply("setoption name UCI_LimitStrength value false"), "");
    EXPECT_FALSE(LimitStrength);
}

TEST_F(Uci, TablebaseOptionsWorkUnderBothNames) {
    struct Case {
        const char* Line;
        const char* Path;  // TBPath afterwards
        int Cache;         // TBCacheSize afterwards
        const char* Reply;
    };
    const Case cases[] = {
        {"setoption name GaviotaTbPath value /data/TB files", "/data/TB files", 1, ""},
        {"setoption name GaviotaTbPath value", "/data/TB files", 1, ""},  // no value: kept
        {"setoption name GaviotaTbPath value <empty>", "", 1, ""},
        {"setoption name NalimovPath value /data/TB", "/data/TB", 1, ""},
        {"setoption name NalimovPath value <empty>", "", 1, ""},
        {"setoption name GaviotaTbCache value 16", "", 16, ""},
        {"setoption name NalimovCache value 64", "", 64, ""},
        {"setoption name GaviotaTbCache value 0", "", 64, ""},
        {"setoption name GaviotaTbCache value 65", "", 64,
         "info string Error (wrong table base cache size): setoption name GaviotaTbCache value "
         "65\n"},
        {"setoption name NalimovCache value 65", "", 64,
         "info string Error (wrong table base cache size): setoption name NalimovCache value "
         "65\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Reply(c.Line), c.Reply) << c.Line;
        EXPECT_EQ(TBPath, c.Path) << c.Line;
        EXPECT_EQ(TBCacheSize, c.Cache) << c.Line;
    }
}

TEST_F(Uci, TableSizesBeyondTheLargestOfferedAreRefused) {
    const int hash = Hash, pawnHash = PawnHash;
    for (const char* line :
         {"setoption name Hash value 1048577", "setoption name Hash value 99999999999",
          "setoption name PawnHash value 1048577"}) {
        EXPECT_EQ(Reply(line), "info string Error (wrong hash size): " + std::string(line) + "\n");
        EXPECT_EQ(Hash, hash) << line;
        EXPECT_EQ(PawnHash, pawnHash) << line;
    }
    // The largest offered is taken (and then refused by the memory check of any machine that
    // has less than a terabyte free).
    const std::string reply = Reply("setoption name Hash value 1048576");
    EXPECT_EQ(reply.find("wrong hash size"), std::string::npos) << reply;
}

TEST_F(Uci, NewGameIsTheTextNewGame) {
    Reply("position startpos moves e2e4 e7e5");
    EXPECT_EQ(Reply("ucinewgame"), "");  // "new game" goes to the console, unseen in UCI
    EXPECT_EQ(HistoryLength, 0);
    EXPECT_EQ(SideToMove, White);
    EXPECT_EQ(ComputerSide, Black);
}

TEST_F(Uci, LinesDuringASearch) {
    Pending("isready");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(TurnLimitStopsSearch());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "readyok\n");
    EXPECT_FALSE(CommandWaiting());

    Pending("debug on");
    EXPECT_FALSE(TurnLimitStopsSearch());
    EXPECT_TRUE(UciDebugEcho);
    EXPECT_FALSE(CommandWaiting());
    Pending("isready");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(TurnLimitStopsSearch());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "info string (command received: \"isready\")\nreadyok\n");
    UciDebugEcho = false;

    // "stop" is the search's own move-now word; anything else stops the search and waits.
    Pending("stop");
    EXPECT_FALSE(TurnLimitStopsSearch());
    EXPECT_TRUE(CommandWaiting());
    TakeCommand();
    Pending("quit");
    EXPECT_TRUE(TurnLimitStopsSearch());
    EXPECT_EQ(TakeCommand(), "quit");
    Pending("position startpos");
    EXPECT_TRUE(TurnLimitStopsSearch());
    TakeCommand();
    EXPECT_FALSE(TurnLimitStopsSearch());

    // "go nodes": the poll stops the search once the count is reached.
    TurnInForce = ParseGoLimits("GO NODES 5000");
    Stats.Nodes = 4999;
    EXPECT_FALSE(TurnLimitStopsSearch());
    Stats.Nodes = 5000;
    EXPECT_TRUE(TurnLimitStopsSearch());
    TurnInForce = ParseGoLimits("GO DEPTH 5");
    EXPECT_FALSE(TurnLimitStopsSearch());
    TurnInForce = TurnLimits{};
}

TEST_F(Uci, InfiniteSearchHoldsItsAnswerUntilStop) {
    // Nothing to search (Black is mated): the turn ends on its own and waits for the "stop".
    Reply("position fen 7k/5QQ1/8/8/8/8/8/K7 b - - 0 1");
    Pending("stop");
    EXPECT_EQ(Go("go infinite"), "info depth 0 score mate 0\nbestmove 0000\n");
    EXPECT_FALSE(CommandWaiting());  // the wait took the "stop"
    EXPECT_FALSE(OnOpponentsTime);

    // Another line ends the wait and stays for the main loop.
    Pending("position startpos");
    EXPECT_EQ(Go("go infinite"), "info depth 0 score mate 0\nbestmove 0000\n");
    EXPECT_TRUE(CommandWaiting());
    TakeCommand();

    // A search stopped by "stop" answers at once, and its move joins the game line.
    Reply("position startpos moves e2e4");
    Pending("stop");
    const std::string out = Go("go infinite");
    EXPECT_FALSE(CommandWaiting());
    ASSERT_EQ(HistoryLength, 2) << out;
    const std::string move = GameRecord[2].Coordinate;
    EXPECT_NE(out.find("bestmove " + move), std::string::npos) << out;
    EXPECT_EQ(UciLastMoveList, "e2e4 " + move);
}

}  // namespace
