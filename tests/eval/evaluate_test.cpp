// The evaluation core: phase choice, lazy cut, insufficient material, the rule checks, the
// in-check flag, the printout and the EVAL command, the square control, whole evaluations
// worked out by hand, and the colour symmetry of the whole evaluation.

#include <gtest/gtest.h>

#include <fstream>

#include "board/game_status.h"
#include "eval/eval_state.h"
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

// The attacks of a side on every square of the 10x12 board, counted square by square: a pawn's
// two capture squares (border squares too), a knight's and a king's steps onto the board, and a
// slider's rays up to the first man.
std::array<int, 120> AttacksBySquare(int side) {
    static constexpr int Diagonal[] = {9, 11, -9, -11}, Straight[] = {1, -1, 10, -10};
    static constexpr int Jumps[] = {8, 12, 19, 21, -8, -12, -19, -21};
    std::array<int, 120> count{};
    const auto slide = [&count](Square from, const int(&steps)[4]) {
        for (const int step : steps) {
            Square to = from + step;
            while (Board[to] == Empty) ++count[to], to += step;
            if (Board[to] != OffBoard) ++count[to];
        }
    };
    const auto jump = [&count](Square from, const int(&steps)[8]) {
        for (const int step : steps)
            if (Board[from + step] != OffBoard) ++count[from + step];
    };
    for (Square from = 21; from <= 98; ++from) {
        if (!IsPlayingSquare(from) || Board[from] * side <= 0) continue;
        switch (KindOf(Board[from])) {
            case Pawn:
                ++count[from + 10 * side - 1];
                ++count[from + 10 * side + 1];
                break;
            case Knight:
                jump(from, Jumps);
                break;
            case Bishop:
                slide(from, Diagonal);
                break;
            case Rook:
                slide(from, Straight);
                break;
            case Queen:
                slide(from, Diagonal);
                slide(from, Straight);
                break;
            case King:
                jump(from, {1, -1, 9, -9, 10, -10, 11, -11});
                break;
        }
    }
    return count;
}

// The square control of the current position against the square-by-square count: the weighted
// sum, the squares each side covers, and the attacks on the nine squares around each king.
// The positions of the WAC and ECM suites as FENs (move counters 0 1), read from the repository.
std::vector<std::string> SuitePositions() {
    std::vector<std::string> fens;
    for (const char* file : {"/suites/wac.epd", "/suites/ecm.epd"}) {
        std::ifstream in(std::string(RAVENMOOR_DATA) + file);
        EXPECT_TRUE(in) << file;
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string placement, side, castling, ep;
            fields >> placement >> side >> castling >> ep;
            fens.push_back(placement + " " + side + " " + castling + " " + ep + " 0 1");
        }
    }
    return fens;
}

void ExpectControlAsCounted(const std::string& where) {
    BuildEvaluationMaps(true);
    const std::array<int, 120> white = AttacksBySquare(White), black = AttacksBySquare(Black);
    int weighted = 0;
    for (Square square = 0; square < 120; ++square)
        weighted += SquareWeight[square] * (white[square] - black[square]);
    EXPECT_EQ(SquareControlScore(), weighted) << where;
    for (int s = 0; s < 64; ++s) {
        const Square square = SquareOf64[s];
        EXPECT_EQ((ControlledSquares[0] >> s) & 1, white[square] > 0 ? 1u : 0u) << where << s;
        EXPECT_EQ((ControlledSquares[1] >> s) & 1, black[square] > 0 ? 1u : 0u) << where << s;
    }
    for (int us = 0; us < 2; ++us) {
        const std::array<int, 120>& attacks = us == 0 ? white : black;
        const Square king = PieceList[1 - us][1];
        int around = 0;
        for (int rankStep = -10; rankStep <= 10; rankStep += 10)
            for (int fileStep = -1; fileStep <= 1; ++fileStep)
                around += attacks[king + rankStep + fileStep];
        EXPECT_EQ(KingZoneAttacks[us], around) << where << " side " << us;
    }
}

TEST_F(Evaluation, SquareControlCountsEveryAttack) {
    // Kings on the edges beside pawns of the a- and h-files, whose captures off the board count
    // as attacks next to the king; pieces on every edge and in the corners.
    for (const char* fen :
         {"k7/P7/1P6/8/8/8/p7/K7 w - - 0 1", "7k/7P/6P1/8/8/6p1/7p/7K b - - 0 1",
          "r3k2r/p6p/8/Q6q/8/8/P6P/R3K2R w KQkq - 0 1", "1k6/8/8/3Bb3/3rR3/8/8/6K1 w - - 0 1",
          "nk5n/p6p/8/8/8/8/P6P/NK5N b - - 0 1"}) {
        SetUpPosition(fen);
        ExpectControlAsCounted(fen);
    }
    // Pawns on the first and the last rank, which only an edited board can hold, capture onto
    // the border rows next to a king there.
    SetUpPosition("1k6/8/8/8/8/8/8/1K6 w - - 0 1");
    for (const char* square : {"A8", "C8", "H8"}) Board[ParseSquare(square)] = Pawn;
    for (const char* square : {"A1", "C1", "D1"}) Board[ParseSquare(square)] = -Pawn;
    BuildPieceLists();
    ExpectControlAsCounted("pawns on the back ranks");

    int compared = 0;
    for (const std::string& fen : SuitePositions()) {
        if (!SetupFromFen(fen)) continue;
        ExpectControlAsCounted(fen);
        ++compared;
    }
    EXPECT_GT(compared, 1000);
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
void ExpectMirrorsToScoreAlike() {
    int compared = 0;
    for (const std::string& fen : SuitePositions()) {
        if (!SetupFromFen(fen)) continue;
        ComputeKeys(0);
        ClearPawnHash();
        const int score = Evaluate(-32000, 32000, SideToMove);
        SetUpPosition(MirrorFen(fen));
        EXPECT_EQ(Evaluate(-32000, 32000, SideToMove), score) << fen;
        ++compared;
    }
    EXPECT_GT(compared, 1000);
}

TEST_F(Evaluation, ColourMirrorScoresTheSame) { ExpectMirrorsToScoreAlike(); }

// The terms of [EVAL ADDITIONS] keep the symmetry: each is written once for both colours.
TEST_F(Evaluation, ColourMirrorScoresTheSameWithTheAdditions) {
    PieceMobility = KingAttack = PassedPawnAdditions = SideToMoveBonus = true;
    Threats = SafeChecks = Outposts = EndgameScaling = KingAttackNeedsQueen = PawnStorm = true;
    ExpectMirrorsToScoreAlike();
}

}  // namespace
