#include "driver/thinking.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "board/fen.h"
#include "board/game_end.h"
#include "board/notation.h"
#include "board/position.h"
#include "driver/game.h"
#include "driver/game_control.h"
#include "driver/play_sequences.h"
#include "driver/thinking_input.h"
#include "driver/time_control.h"
#include "frontend/play_commands.h"
#include "frontend/uci.h"
#include "params/parameters.h"
#include "search/search.h"
#include "search/statistics.h"
#include "shell/channels.h"
#include "shell/reader.h"
#include "shell/settings.h"
#include "support/engine.h"

namespace {

class ThinkingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        EmptyMailbox();
    }
    void TearDown() override { EmptyMailbox(); }

    static void EmptyMailbox() {
        CommandMailbox.Line.clear();
        CommandMailbox.Waiting.store(false, std::memory_order_release);
        EndOfInput = false;
    }
    // A line that waits in the mailbox as if typed while the engine thinks.
    static void Pending(const std::string& line) {
        CommandMailbox.Line = line;
        CommandMailbox.Waiting.store(true, std::memory_order_release);
    }

    // Sets up the position with the engine to move under the given level; true when valid.
    bool Position(const std::string& fen, const std::string& level) {
        testing::internal::CaptureStdout();
        bool ok = SetupFromFen(fen);
        ComputeKeys(0);
        if (level.rfind("sd", 0) == 0)
            SetDepthLevel(level);
        else if (level.rfind("st", 0) == 0)
            SetTimePerMove(level);
        else
            SetLevel(level);
        ComputerSide = SideToMove;
        testing::internal::GetCapturedStdout();
        return ok;
    }

    // Runs the engine's turn as the dialogue in force asks for it (xboard and text: under the
    // level in force); returns everything it wrote.
    static std::string Think(const TurnLimits& limits = TurnLimits{}) {
        testing::internal::CaptureStdout();
        Turn(limits);
        return testing::internal::GetCapturedStdout();
    }
    static void Turn(const TurnLimits& limits = TurnLimits{}) {
        if (UciMode.load())
            PlayUciTurn(limits);
        else
            PlayEngineTurn();
    }
};

const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST_F(ThinkingTest, AspirationWindows) {
    struct WindowCase {
        int Iteration, Previous, PreviousButOne, Alpha, Beta;
    };
    const WindowCase cases[] = {
        {1, 40, 40, -32000, 32000},  // the first iteration always has the full window
        {2, 40, 10, -10, 90},
        {5, 60, 40, 10, 110},  // up to iteration 5: +/- 50
        {6, 60, 40, 35, 110},  // rising: the narrow side below
        {6, 40, 60, -10, 65},  // falling: the narrow side above
        {6, 40, 40, 15, 65},
        {6, 100, 40, 50, 150},            // a jump of more than 23: +/- 50
        {7, 31990, 31990, 31950, 32000},  // clamped near the mate scores
        {7, -31990, -31990, -32000, -31950},
    };
    for (const WindowCase& c : cases) {
        auto window = AspirationWindow(c.Iteration, c.Previous, c.PreviousButOne);
        EXPECT_EQ(window[0], c.Alpha)
            << c.Iteration << " " << c.Previous << " " << c.PreviousButOne;
        EXPECT_EQ(window[1], c.Beta) << c.Iteration << " " << c.Previous << " " << c.PreviousButOne;
    }
}

TEST_F(ThinkingTest, PlaysAndRecordsItsMove) {
    ASSERT_TRUE(Position(StartFen, "sd 5"));
    std::string out = Think();
    EXPECT_EQ(HistoryLength, 1);
    EXPECT_EQ(SideToMove, Black);
    EXPECT_EQ(Iteration, 5);  // a depth level stops after that iteration
    std::string move = "move " + std::string(GameRecord[1].Coordinate);
    EXPECT_NE(out.find(move + "\n"), std::string::npos) << out;
    EXPECT_EQ(ScoreHistory[1], BestScore);
    EXPECT_EQ(ForwardLimit, 1);
    EXPECT_FALSE(GameOverFlag);
    EXPECT_TRUE(BoardIsConsistent());
}

TEST_F(ThinkingTest, ADepthLevelRecordsTheWholeIterationInTheStatistics) {
    // The SD stop comes right after the last root move of the iteration: the depth it records
    // is that of the complete iteration, not the "later root move" display of it.
    ASSERT_TRUE(Position(StartFen, "sd 4"));
    std::string out = Think();
    EXPECT_EQ(Iteration, 4);
    EXPECT_EQ(DepthDisplay, 40);
    EXPECT_EQ(Stats.DepthSum, 40u);
    EXPECT_NE(out.find("average depth = 4.000 | last depth = 4.0\n"), std::string::npos) << out;
}

TEST_F(ThinkingTest, MateEndsTheSearchAndTheGame) {
    // Ra8 mates at once: found at once, confirmed by PlysAfterMate more iterations.
    ASSERT_TRUE(Position("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "sd 30"));
    std::string out = Think();
    EXPECT_EQ(BestScore, 31998);
    EXPECT_EQ(Iteration, 2 + PlysAfterMate);
    EXPECT_NE(out.find("move a1a8\n"), std::string::npos) << out;
    EXPECT_NE(out.find("1-0 {Ravenmoor says white mates}\n"), std::string::npos) << out;
    EXPECT_TRUE(GameOverFlag);
    // A turn after the end of the game plays nothing and announces nothing again.
    ComputerSide = SideToMove;
    out = Think();
    EXPECT_EQ(out.find("white mates"), std::string::npos) << out;
    EXPECT_EQ(HistoryLength, 1);
}

TEST_F(ThinkingTest, OneLegalMoveStopsEarlyUnderATimeLevel) {
    ASSERT_TRUE(Position("k7/8/8/8/8/8/1q6/K7 w - - 0 1", "level 40 5 0"));
    Think();
    EXPECT_EQ(Iteration, AbortBy1RootMove);
    EXPECT_EQ(std::string(GameRecord[HistoryLength].Coordinate), "a1b2");
}

TEST_F(ThinkingTest, AClockAtItsReserveGetsAMoveAfterTheFirstIteration) {
    // With increment and without: the clock left is below the reserve (the classic one and the
    // scaled one), the hard limit is 0, and the move comes after the one iteration that looks
    // at every move, however fast the machine and however often the search polls.
    for (const char* level : {"level 0 0:05 0.05", "level 0 0:05 0", "level 40 0:05 0"}) {
        ASSERT_TRUE(
            Position("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8", level));
        WhiteClock = BlackClock = 10;
        const std::string out = Think();
        EXPECT_EQ(Limits.HardLimit, 0) << level << out;
        EXPECT_EQ(Iteration, 1) << level;
        EXPECT_EQ(HistoryLength, 15) << level;  // the move was played
    }
    // A GUI's clock runs from the moment it sent the line: the time the line waited counts.
    ASSERT_TRUE(Position(StartFen, "level 0 0:05 0.05"));
    WhiteClock = BlackClock = 21;
    LineInHand = LineInHandState{true, ClockNow() - std::chrono::milliseconds(300)};
    Think();
    EXPECT_GE(CentisecondsBetween(ClockNow(), ThinkingStart), 30);
    LineInHand.Present = false;
}

TEST_F(ThinkingTest, NoLegalMoveNoTurn) {
    ASSERT_TRUE(Position("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", "sd 4"));
    int before = HistoryLength;
    std::string out = Think();
    EXPECT_EQ(HistoryLength, before);
    EXPECT_TRUE(GameOverFlag);
    EXPECT_EQ(out.find("move "), std::string::npos);
}

TEST_F(ThinkingTest, RuleDrawsAreClaimedUnderXboardAndPlayedOnUnderUci) {
    // Each position still has legal moves but is drawn by a rule; "moves" reach it by play.
    struct DrawCase {
        const char* Fen;
        const char* Moves;
        const char* Phrase;
    };
    const DrawCase cases[] = {
        {StartFen, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", "draw by repetition"},
        {"8/8/4k3/8/8/3K4/8/R7 w - - 100 80", "", "draw by 50 moves rule"},
        {"8/8/4k3/8/8/3K4/8/N7 w - - 0 1", "", "draw by insufficient mating material"},
    };
    for (bool uci : {false, true}) {
        for (const DrawCase& c : cases) {
            ResetEngine();
            XboardMode = !uci;
            UciMode = uci;
            testing::internal::CaptureStdout();
            ASSERT_TRUE(SetupFromFen(c.Fen));
            ComputeKeys(0);
            SetDepthLevel("sd 3");
            const std::string moves = c.Moves;
            for (size_t at = 0; at < moves.size(); at += 5)
                ASSERT_TRUE(PlayUserMove(moves.substr(at, 4))) << moves.substr(at, 4);
            int before = HistoryLength;
            ComputerSide = SideToMove;
            Turn();
            std::string out = testing::internal::GetCapturedStdout();
            std::string result = std::string("1/2-1/2 {Ravenmoor says ") + c.Phrase + "}\n";
            if (uci) {
                // The GUI keeps the score: the engine answers with a real move.
                EXPECT_EQ(HistoryLength, before + 1) << c.Phrase;
                EXPECT_NE(out.find("bestmove " + std::string(GameRecord[HistoryLength].Coordinate)),
                          std::string::npos)
                    << out;
                EXPECT_EQ(out.find("1/2-1/2"), std::string::npos) << out;
            } else {
                // The engine claims the draw once, with the result line, and makes no move.
                EXPECT_EQ(HistoryLength, before) << c.Phrase;
                EXPECT_TRUE(GameOverFlag) << c.Phrase;
                size_t at = out.find(result);
                EXPECT_NE(at, std::string::npos) << out;
                EXPECT_EQ(out.find(result, at + 1), std::string::npos) << out;
                EXPECT_EQ(out.find("move "), std::string::npos) << out;
            }
        }
    }
}

TEST_F(ThinkingTest, UciSendsTheFinalInfoLineOnceBeforeBestmove) {
    UciMode = true;
    ASSERT_TRUE(Position(StartFen, "sd 3"));
    std::string out = Think();
    size_t best = out.find("bestmove ");
    ASSERT_NE(best, std::string::npos) << out;
    size_t last = out.rfind("info depth 3 ", best);
    ASSERT_NE(last, std::string::npos) << out;
    std::string final = out.substr(last, out.find('\n', last) + 1 - last);
    EXPECT_EQ(out.find(final), last) << out;
    EXPECT_EQ(out.find("info depth", last + 1), std::string::npos) << out;
}

TEST_F(ThinkingTest, InputWhileThinking) {
    struct InputCase {
        const char* Line;
        bool Moves;         // a move is played
        bool StillWaiting;  // the line is left for the main loop
        int Side;           // ComputerSide afterwards (2: unchanged)
        bool GameOver;
    };
    const InputCase cases[] = {
        {"?", true, false, 2, false},  // move now
        {"force", false, true, 0, false},
        {"quit", false, true, 0, false},
        {"result 1-0 {White mates}", false, true, 0, true},
        {"new", true, true, 2, false},  // other commands wait until the move is made
    };
    for (const InputCase& c : cases) {
        ResetEngine();
        ASSERT_TRUE(Position(StartFen, c.Moves && std::string(c.Line) == "?" ? "st 60" : "sd 3"));
        int side = ComputerSide;
        Pending(c.Line);
        Think();
        EXPECT_EQ(HistoryLength, c.Moves ? 1 : 0) << c.Line;
        EXPECT_EQ(CommandWaiting(), c.StillWaiting) << c.Line;
        if (c.StillWaiting) {
            EXPECT_EQ(CommandMailbox.Line, c.Line) << "kept as typed";
        }
        EXPECT_EQ(ComputerSide, c.Side == 2 ? side : c.Side) << c.Line;
        EXPECT_EQ(GameOverFlag, c.GameOver) << c.Line;
        EmptyMailbox();
    }
}

TEST_F(ThinkingTest, MoveNowBeforeAnyRootMoveIsSearchedPlaysALegalMove) {
    // The GUI's "move now" waits before the first root move: the engine still answers with a
    // legal move, shows it as its variation and records it with all its texts. Under UCI even
    // an infinite search answers at once ("stop" was its answer), so a GUI never waits.
    for (bool uci : {false, true}) {
        ResetEngine();
        XboardMode = !uci;
        UciMode = uci;
        ASSERT_TRUE(Position(StartFen, "st 60"));
        if (uci) Notation = "CN";  // as the switch to UCI sets it
        EndOfInput = uci;  // should the stop be lost, the infinite search must not wait for ever
        Pending(uci ? "stop" : "?");
        std::string out = Think(uci ? ParseGoLimits("go infinite") : TurnLimits{});
        ASSERT_EQ(HistoryLength, 1) << out;
        EXPECT_FALSE(CommandWaiting());
        EXPECT_EQ(AbortReason, AbortMoveNow);
        const std::string move = GameRecord[1].Coordinate;
        EXPECT_NE(std::string(GameRecord[1].San), "");
        if (uci) {
            EXPECT_NE(out.find(" pv " + move + "\nbestmove " + move + "\n"), std::string::npos)
                << out;
            EXPECT_EQ(UciLastMoveList, move);
        } else {
            EXPECT_NE(out.find(" " + std::string(GameRecord[1].San) + " "), std::string::npos)
                << out;
            EXPECT_NE(out.find("move " + move + "\n"), std::string::npos) << out;
        }
    }
}

TEST_F(ThinkingTest, SleepModeEndsOnResumeAndDoesNotCharge) {
    Pending("resume");
    ClockRestarted = true;
    ClockReading before = ThinkingStart;
    testing::internal::CaptureStdout();
    SleepMode();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "Ravenmoor in sleep mode (enter RESUME to finish sleep mode)\nsleep mode finished\n");
    EXPECT_FALSE(CommandWaiting());
    EXPECT_GE(ThinkingStart, before);
    // QUIT still ends a sleeping engine: the line stays for the main loop.
    Pending("quit");
    testing::internal::CaptureStdout();
    SleepMode();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(CommandWaiting());
    // So does the end of the input.
    EmptyMailbox();
    EndOfInput = true;
    testing::internal::CaptureStdout();
    SleepMode();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("sleep mode finished"),
              std::string::npos);
}

}  // namespace
