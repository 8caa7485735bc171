// The thinking driver's look at the input and the clock: the poll it hands to the search, and
// its check between root moves.

#include "driver/thinking_input.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/thinking.h"
#include "driver/time_control.h"
#include "search/search_test_support.h"
#include "shell/reader.h"

namespace {

// ---- Input poll --------------------------------------------------------------------------------

class PollTest : public SearchTest {
protected:
    // The searches below must meet a poll whatever size their trees are with the evaluation
    // in force: a thousand nodes apart, not the default ten thousand.
    void SetUp() override {
        SearchTest::SetUp();
        PollFrequency = 1000;
    }
    // Deepens a search of the position, iteration by iteration up to `depth`, under the input
    // poll the thinking driver registers.
    static void PolledSearch(int depth) {
        StartThinking();
        ComputeKeys(0);
        for (int iteration = 1; iteration <= depth && !AbortSearch; ++iteration) {
            IterationDepth = iteration;
            ExtensionLimit = iteration + MaxExtensions;
            RootAlpha = -MateScore;
            RootBeta = MateScore;
            Search(-MateScore, MateScore, iteration, true);
        }
    }
    void TearDown() override {
        if (CommandWaiting()) TakeCommand();
        SearchTest::TearDown();
    }
    static void Post(const std::string& line) {
        CommandMailbox.Line = line;
        CommandMailbox.Waiting.store(true, std::memory_order_release);
    }
};

TEST_F(PollTest, ForceStopsTheSearchAndLeavesTheEngineWithoutASide) {
    SetUpPosition("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
    ComputerSide = White;
    Post("force");
    PolledSearch(6);
    EXPECT_TRUE(AbortSearch);
    EXPECT_EQ(AbortReason, AbortCommand);
    EXPECT_EQ(ComputerSide, 0);
    EXPECT_TRUE(CommandWaiting());  // the interpreter still carries it out
}

TEST_F(PollTest, QuitStopsTheSearchAndStaysForTheInterpreter) {
    SetUpPosition("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
    ComputerSide = White;
    Post("quit");
    PolledSearch(6);
    EXPECT_TRUE(AbortSearch);
    EXPECT_EQ(AbortReason, AbortCommand);
    EXPECT_EQ(ComputerSide, 0);  // the turn ends without a move
    EXPECT_TRUE(CommandWaiting());
}

TEST_F(PollTest, MoveNowStopsTheSearchAndIsConsumed) {
    SetUpPosition("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
    Post("?");
    PolledSearch(6);
    EXPECT_TRUE(AbortSearch);
    EXPECT_EQ(AbortReason, AbortMoveNow);
    EXPECT_FALSE(CommandWaiting());
}

TEST_F(PollTest, OtherLinesWaitForTheInterpreter) {
    SetUpPosition("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
    Post("post");
    PolledSearch(3);
    EXPECT_FALSE(AbortSearch);
    EXPECT_TRUE(CommandWaiting());
}

TEST_F(PollTest, TheHardTimeLimitStopsATimedSearchOnly) {
    SetUpPosition("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
    ThinkingStart = ClockNow();
    Limits.HardLimit = 0;  // already spent
    TimeControl.Type = LevelDepth;
    PolledSearch(4);
    EXPECT_FALSE(AbortSearch);
    TimeControl.Type = LevelTimePerMove;
    PolledSearch(6);
    EXPECT_TRUE(AbortSearch);
    EXPECT_EQ(AbortReason, AbortTimeUp);
}

}  // namespace
