// The evaluation core: phase choice, lazy cut, insufficient material, the rule checks, the
// in-check flag, the printout and the EVAL command, the square control, whole evaluations
// worked out by hand, and the colour symmetry of the whole evaluation.

#include <gtest/gtest.h>

#include <fstream>

#include "board/game_status.h"
#include "eval_test_support.h"
#include "shell/settings.h"

namespace {

using Evaluation = EvalTest;

std::string PrintedEvaluation() {
    OutputEnabled = true;
    testing::internal::CaptureStdout();
    PrintEvaluation();
    std::string printed = testing::internal::GetCapturedStdout();
    OutputEnabled = false;
    return printed;
}

TEST_F(Evaluation, InitialPositionIsBalanced) {
    SetUpPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    BuildEvaluationMaps(true);
    EXPECT_EQ(SquareControlScore(), 0);
    EXPECT_EQ(Evaluate(-32000, 32000, White), 0);
    EXPECT_EQ(PrintedEvaluation(),
              "stat. eval: 0.00   (mat. balance: 0.00   pos. val: 0.00) {op/mg}\n");
}

TEST_F(Evaluation, SquareControlWeighsCentreSquares) {
    // The knight on e4 reaches d6 and c5 (weight 4) and six ordinary squares (weight 3); the
    // two kings control three ordinary squares each.
    SetUpPosition("7k/8/8/8/4N3/8/8/K7 w - - 0 1");
    BuildEvaluationMaps(true);
    EXPECT_EQ(SquareControlScore(), 26);
}

// King and pawn against king, both sides to move: pawn score 130 + 4 - 4 - 18 (White to move)
// and 58 + 4 - 4 + 18 (Black to move), times 60 / 100 truncated toward zero, plus the material.
TEST_F(Evaluation, PawnEndingWorkedOutByHand) {
    SetUpPosition("k7/8/8/4P3/8/8/8/K7 w - - 0 1");
    EXPECT_EQ(Evaluate(-32000, 32000, White), 100 + 67);
    EXPECT_EQ(PrintedEvaluation(),
              "stat. eval: 1.67   (mat. balance: 1.00   pos. val: 0.67) {peg}\n");

    SetUpPosition("k7/8/8/4P3/8/8/8/K7 b - - 0 1");
    EXPECT_EQ(Evaluate(-32000, 32000, Black), -100 - 45);
    EXPECT_EQ(PrintedEvaluation(),
              "stat. eval: -1.45   (mat. balance: -1.00   pos. val: -0.45) {peg}\n");
    OutputFlags.WhiteScore = true;
    EXPECT_EQ(PrintedEvaluation(),
              "stat. eval: 1.45   (mat. balance: 1.00   pos. val: 0.45) {peg}\n");
}

// Rook ending: open file 8 + 5, distant opposition -6 with White to move; 7 x 60 / 100 = 4.
// With no more than two bishops' worth of pieces there is no lazy cut.
TEST_F(Evaluation, RookEndingHasNoLazyCut) {
    SetUpPosition("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    EXPECT_EQ(Evaluate(-32000, 32000, White), 504);
    EXPECT_EQ(Evaluate(-10, 10, White), 504);
    EXPECT_EQ(PrintedEvaluation(),
              "stat. eval: 5.04   (mat. balance: 5.00   pos. val: 0.04) {eg}\n");
}

TEST_F(Evaluation, MateRangeScoresPrintWithoutThePositionalPart) {
    PawnValue = 31000;  // piece values are taken over at the next set-up
    SetUpPosition("k7/8/8/4P3/8/8/8/K7 w - - 0 1");
    EXPECT_EQ(PrintedEvaluation(), "stat. eval: 310.67   (mat. balance: 310.00) {peg}\n");
}

TEST_F(Evaluation, LazyCutReturnsTheMaterial) {
    SetUpPosition("rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_EQ(Evaluate(0, 10, Black), -955);
    EXPECT_EQ(Evaluate(-2000, -1900, Black), -955);
    EXPECT_NE(Evaluate(-1000, -900, Black), -955);

    SetUpPosition("4k3/8/8/8/8/8/8/R3K2R w - - 0 1");  // endgame, two rooks
    EXPECT_EQ(Evaluate(-10, 10, White), 1000);
    EXPECT_NE(Evaluate(-32000, 32000, White), 1000);
}

TEST_F(Evaluation, InsufficientMaterialIsADraw) {
    struct Case {
        const char* Fen;
        bool Draw;
    };
    DrawValue = 7;
    ComputerSide = Black;
    for (const Case& c : {Case{"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", true},
                          Case{"4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1", true},
                          Case{"2b1k3/8/8/8/8/8/8/2B1K3 w - - 0 1", true},
                          Case{"4k3/8/8/8/8/8/8/1N2KB2 w - - 0 1", false},
                          Case{"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", false},
                          Case{"4k3/8/8/8/8/8/P7/2B1K3 w - - 0 1", false}}) {
        SetUpPosition(c.Fen);
        DrawFound = false;
        const int score = Evaluate(-32000, 32000, White);
        EXPECT_EQ(DrawFound, c.Draw) << c.Fen;
        if (c.Draw) {
            EXPECT_EQ(score, -7) << c.Fen;  // White is not the engine's side
        }
    }
    ComputerSide = White;
    SetUpPosition("4k3/8/8/8/8/8/8/2B1K3 w - - 0 1");
    EXPECT_EQ(Evaluate(-32000, 32000, White), 7);
    ComputerSide = 0;
}

TEST_F(Evaluation, RulesComeBeforeTheEvaluation) {
    // The side to move can take the king.
    SetUpPosition("4k3/8/8/8/8/8/8/4RK2 b - - 0 1");
    SideToMove = White;
    EXPECT_EQ(EvaluateWithRules(-32000, 32000, White), 32000);
    Ply = 2;
    EXPECT_EQ(EvaluateWithRules(-32000, 32000, White), 31998);
    Ply = 0;

    // Fifty moves without a capture or pawn move: the rule draw, not the rook ending's 504.
    SetUpPosition("4k3/8/8/8/8/8/8/R3K3 w - - 101 80");
    EXPECT_EQ(EvaluateWithRules(-32000, 32000, White), 0);
    EXPECT_TRUE(DrawFound);
    SetUpPosition("4k3/8/8/8/8/8/8/R3K3 w - - 0 80");
    EXPECT_EQ(EvaluateWithRules(-32000, 32000, White), 504);
    EXPECT_FALSE(DrawFound);
}

TEST_F(Evaluation, OnlyEvaluateSetsTheCheckFlag) {
    SetUpPosition("4k3/8/8/8/8/8/8/4RK2 b - - 0 1");
    InCheckFlag = false;
    EvaluateNoCheckFlag(-32000, 32000, Black);
    EXPECT_FALSE(InCheckFlag);
    Evaluate(-32000, 32000, Black);
    EXPECT_TRUE(InCheckFlag);
    SetUpPosition("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    Evaluate(-32000, 32000, White);
    EXPECT_FALSE(InCheckFlag);
}

TEST_F(Evaluation, EvalCommandStartsFromAnEmptyPawnHash) {
    SetUpPosition("k7/8/8/4P3/8/8/8/K7 w - - 0 1");
    // A stale entry for this very pawn structure must not be used: one stored under other
    // weights.
    const int factor = PassedPawnInPegFactor;
    PassedPawnInPegFactor = 500;
    Evaluate(-32000, 32000, White);
    PassedPawnInPegFactor = factor;
    OutputEnabled = true;
    testing::internal::CaptureStdout();
    EvalCommand();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "stat. eval: 1.67   (mat. balance: 1.00   pos. val: 0.67) {peg}\n");
}

// Pairs of positions with the same pawns, kings and side to move whose pawn scores differ: the
// score one leaves in the pawn hash must not be taken for the other's.
TEST_F(Evaluation, ThePawnHashKeepsApartWhatItsScoreDependsOn) {
    struct Case {
        const char* Fen;
        const char* Other;
    };
    const Case cases[] = {
        // A pawn ending, and an ending with pieces.
        {"8/8/8/1k2P3/8/8/8/K7 w - - 0 1", "7n/8/8/1k2P3/8/8/8/K6N w - - 0 1"},
        // The middlegame, and the endgame once the queens are gone.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR w KQkq - 0 1"},
        // Fewer than 19 men, and 19.
        {"4k3/1ppppppp/8/8/8/8/PPPPPPPP/4K1N1 w - - 0 1",
         "4k1n1/1ppppppp/8/8/8/8/PPPPPPPP/4K1N1 w - - 0 1"},
        // A passed pawn blocked by a piece, and the same piece elsewhere.
        {"4k3/8/4n3/4P3/8/8/8/4K3 w - - 0 1", "4k3/8/8/4P3/8/8/8/n3K3 w - - 0 1"},
        {"r2qk3/8/4n3/4P3/8/8/8/3QK2R w - - 0 1", "r2qk3/8/8/4P3/8/8/8/n2QK2R w - - 0 1"},
    };
    auto evaluate = [](const char* fen) {
        EXPECT_TRUE(SetupFromFen(fen)) << fen;
        ComputeKeys(0);
        return Evaluate(-32000, 32000, SideToMove);
    };
    for (const Case& c : cases) {
        for (const auto& [first, second] : {std::pair{c.Fen, c.Other}, std::pair{c.Other, c.Fen}}) {
            ClearPawnHash();
            const int alone = evaluate(first);
            ClearPawnHash();
            evaluate(second);
            EXPECT_EQ(evaluate(first), alone) << first << " after " << second;
        }
    }
}

TEST_F(Evaluation, SquareWeightsFollowTheParameters) {
    CenterControlBonus = 10;
    FieldControlBonus = 2;
    FillSquareWeights();
    EXPECT_EQ(SquareWeight[ParseSquare("E4")], 10);
    EXPECT_EQ(SquareWeight[ParseSquare("F5")], 3);
    EXPECT_EQ(SquareWeight[ParseSquare("A1")], 2);
    EXPECT_EQ(SquareWeight[20], 0);
    EXPECT_EQ(SquareWeight[99], 0);
}

// Apart from the corner-development test, which a set-up position never meets, every term has
// its mirror image: a position and its colour mirror with the other side to move score the same.
TEST_F(Evaluation, ColourMirrorScoresTheSame) {
    int compared = 0;
    for (const char* file : {"/suites/wac.epd", "/suites/ecm.epd"}) {
        std::ifstream in(std::string(RAVENMOOR_DATA) + file);
        ASSERT_TRUE(in) << file;
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string placement, side, castling, ep;
            fields >> placement >> side >> castling >> ep;
            const std::string fen = placement + " " + side + " " + castling + " " + ep + " 0 1";
            if (!SetupFromFen(fen)) continue;
            ComputeKeys(0);
            ClearPawnHash();
            const int score = Evaluate(-32000, 32000, SideToMove);
            SetUpPosition(MirrorFen(fen));
            EXPECT_EQ(Evaluate(-32000, 32000, SideToMove), score) << fen;
            ++compared;
        }
    }
    EXPECT_GT(compared, 1000);
}

}  // namespace
