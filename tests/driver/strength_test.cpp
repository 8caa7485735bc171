#include "driver/strength.h"

#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "board/position.h"
#include "driver/game_control.h"
#include "driver/play_sequences.h"
#include "driver/ponder.h"
#include "driver/thinking.h"
#include "driver/time_control.h"
#include "search/statistics.h"
#include "shell/settings.h"
#include "support/engine.h"

namespace {

class Strength : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }

    // The engine's turn in `fen` under a depth level far beyond what the budget allows.
    static void Turn(const std::string& fen, int elo) {
        testing::internal::CaptureStdout();
        ASSERT_TRUE(SetupFromFen(fen));
        ComputeKeys(0);
        SetDepthLevel("sd 30");
        ComputerSide = SideToMove;
        LimitStrength = true;
        StrengthElo = elo;
        PlayEngineTurn();
        testing::internal::GetCapturedStdout();
    }
};

const char* const Middlegame = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8";

// A stronger setting never searches less nor draws its bonus from a wider spread; settings
// beyond the range play as its ends.
TEST_F(Strength, PlansGrowWithTheRatingAndStopAtTheEndsOfTheRange) {
    StrengthPlan previous = PlanForElo(LowestStrengthElo);
    for (int elo = LowestStrengthElo + 25; elo <= HighestStrengthElo; elo += 25) {
        const StrengthPlan plan = PlanForElo(elo);
        EXPECT_GE(plan.Nodes, previous.Nodes) << elo;
        EXPECT_LE(plan.Noise, previous.Noise) << elo;
        previous = plan;
    }
    EXPECT_GT(PlanForElo(HighestStrengthElo).Nodes, 20 * PlanForElo(LowestStrengthElo).Nodes);
    EXPECT_EQ(PlanForElo(LowestStrengthElo - 500).Nodes, PlanForElo(LowestStrengthElo).Nodes);
    EXPECT_EQ(PlanForElo(HighestStrengthElo + 500).Nodes, PlanForElo(HighestStrengthElo).Nodes);
}

// The budget ends the turn long before the depth level would, and the move is played.
TEST_F(Strength, TheNodeBudgetEndsTheTurn) {
    for (int elo : {LowestStrengthElo, DefaultStrengthElo, HighestStrengthElo}) {
        Turn(Middlegame, elo);
        const StrengthPlan plan = PlanForElo(elo);
        EXPECT_EQ(HistoryLength, 15) << elo;
        EXPECT_LT(Iteration, 30) << elo;
        EXPECT_LE(Stats.Nodes, plan.Nodes + plan.Nodes / 4 + 2000) << elo;
        EXPECT_FALSE(StrengthLimitActive());
    }
}

// However low the setting and whatever the draw, a free queen is taken and a mate in one is
// played: the bonus shifts the root window with the score, and a mate keeps its score.
TEST_F(Strength, ClearMovesAreFoundAtEverySetting) {
    struct Case {
        const char* Fen;
        const char* Move;
    };
    const Case cases[] = {
        {"4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1", "d2d5"},
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8"},
        {"r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", "a8a1"},
    };
    for (const Case& c : cases) {
        for (int elo : {LowestStrengthElo, DefaultStrengthElo, HighestStrengthElo}) {
            for (unsigned seed = 1; seed <= 4; ++seed) {
                SeedStrengthNoise(seed);
                Turn(c.Fen, elo);
                EXPECT_EQ(std::string(GameRecord[HistoryLength].Coordinate).substr(0, 4),
                          std::string(c.Move))
                    << c.Fen << " at " << elo << ", seed " << seed;
            }
        }
    }
}

// Searches that are not the engine's turn (the benchmark, the tests, analysis) stay at full
// strength, and a limited engine does not ponder.
TEST_F(Strength, OnlyTheEnginesTurnIsLimited) {
    ASSERT_TRUE(SetupFromFen(Middlegame));
    ComputeKeys(0);
    SetDepthLevel("sd 4");
    ComputerSide = SideToMove;
    LimitStrength = true;
    StrengthElo = LowestStrengthElo;
    testing::internal::CaptureStdout();
    StartThinking();
    EXPECT_TRUE(RootSearch());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Iteration, 4);
    EXPECT_GT(Stats.Nodes, PlanForElo(LowestStrengthElo).Nodes);

    PonderSwitch = true;
    EXPECT_FALSE(PonderingAllowed());
    LimitStrength = false;
    EXPECT_TRUE(PonderingAllowed());
}

}  // namespace
