// Piece, king-safety and whole-board terms. Each case compares a position with a baseline that
// lacks one feature (usually one piece), so the difference of the two term sums (pawn score
// included, square control left out) is the contribution of that feature, worked out by hand
// from the built-in weights.

#include "eval/pieces.h"

#include <gtest/gtest.h>

#include "eval_test_support.h"

namespace {

enum class Phase { Middlegame, Endgame };
constexpr int NoneDeveloped = 0, WhiteDeveloped = 1, BothDeveloped = 3;

// Piece and whole-board terms plus the pawn score of the position set up, White's point of view.
int TermSum(Phase phase) {
    BuildEvaluationMaps(phase == Phase::Middlegame);
    int pawnScore = 0;
    const int terms = phase == Phase::Middlegame ? MiddlegameTerms(false, pawnScore)
                                                 : EndgameTerms(false, pawnScore);
    return terms + pawnScore;
}

// The same for a FEN, with the development marks of `developed`.
int TermSum(Phase phase, const char* fen, int developed) {
    SetUpPosition(fen);
    if (developed & 1) MarkDeveloped(White);
    if (developed & 2) MarkDeveloped(Black);
    return TermSum(phase);
}

struct TermCase {
    const char* Name;
    Phase Which;
    const char* Fen;
    int Developed;
    const char* Baseline;
    int BaselineDeveloped;
    int Expected;
};

constexpr Phase Mg_ = Phase::Middlegame, Eg_ = Phase::Endgame;

// clang-format off
constexpr TermCase TermCases[] = {
    // Knight table 8, unprotected 5.
    {"knight in the centre", Mg_, "4k3/8/8/8/3N4/8/8/4K3 w - - 0 1", NoneDeveloped,
     "4k3/8/8/8/8/8/8/4K3 w - - 0 1", NoneDeveloped, 3},
    // Table -4, unprotected 5, immobile 11 (all targets occupied or off the board).
    {"immobile knight", Mg_, "4k3/8/8/8/8/1p6/2p5/N6K w - - 0 1", BothDeveloped,
     "4k3/8/8/8/8/1p6/2p5/7K w - - 0 1", BothDeveloped, -20},
    // Table 2, blocks its pawn 20, unprotected 5, light bishop against one dark promotion -1.
    {"bishop in front of its pawn", Mg_, "4k3/8/8/8/8/3B4/3P4/7K w - - 0 1", NoneDeveloped,
     "4k3/8/8/8/8/8/3P4/7K w - - 0 1", NoneDeveloped, -24},
    // Table -2, protected 3, pair 50 + (8 - 16) x 4 = 18, and g2 loses its only protector: 8.
    {"bishop pair in the initial position", Mg_,
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", NoneDeveloped,
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQK1NR w KQkq - 0 1", NoneDeveloped, 27},
    // Table -2, unprotected 5, immobile 11, dark bishop against one light promotion -1.
    {"immobile bishop", Mg_, "7k/8/8/8/8/8/1p6/B6K w - - 0 1", BothDeveloped,
     "7k/8/8/8/8/8/1p6/7K w - - 0 1", BothDeveloped, -19},
    // Unprotected 5, early queen 15.
    {"early queen move", Mg_, "k7/8/8/8/8/3Q4/8/7K w - - 0 1", NoneDeveloped,
     "k7/8/8/8/8/8/8/7K w - - 0 1", NoneDeveloped, -20},
    // Unprotected 5, distance 5 + 3 to the king, times 2.
    {"queen after development", Mg_, "k7/8/8/8/8/3Q4/8/7K w - - 0 1", BothDeveloped,
     "k7/8/8/8/8/8/8/7K w - - 0 1", BothDeveloped, -21},
    // Unprotected 5, distance 14 x 2, immobile 11.
    {"immobile queen", Mg_, "7k/8/8/8/8/8/pp6/Qn5K w - - 0 1", BothDeveloped,
     "7k/8/8/8/8/8/pp6/1n5K w - - 0 1", BothDeveloped, -44},
    // Unprotected 5, centre file 4, half-open 8, open 5.
    {"rook on an open centre file", Mg_, "k7/8/8/8/8/8/8/3R3K w - - 0 1", NoneDeveloped,
     "k7/8/8/8/8/8/8/7K w - - 0 1", NoneDeveloped, 12},
    // Unprotected 5, immobile 11, and it blocks the black passed pawn on a2: 7 x 3.
    {"immobile rook blocking a passed pawn", Mg_, "7k/8/8/8/8/8/p7/Rn5K w - - 0 1", BothDeveloped,
     "7k/8/8/8/8/8/p7/1n5K w - - 0 1", BothDeveloped, 5},
    {"two rooks on the seventh", Mg_, "7k/RRn5/8/8/8/8/8/7K w - - 0 1", NoneDeveloped,
     "7k/2n5/RR6/8/8/8/8/7K w - - 0 1", NoneDeveloped, 42},
    {"both castling rights lost", Mg_, "r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1", NoneDeveloped,
     "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", NoneDeveloped, -35},
    {"one castling right left", Mg_, "r3k2r/8/8/8/8/8/8/R3K2R w Kkq - 0 1", NoneDeveloped,
     "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", NoneDeveloped, 0},
    // Rook on the half-open h-file next to the king 12; the rook itself is unprotected (+5).
    {"enemy rook next to the king", Mg_, "k6r/8/8/8/8/7P/8/6K1 w - - 0 1", NoneDeveloped,
     "k7/8/8/8/8/7P/8/6K1 w - - 0 1", NoneDeveloped, -7},
    // One attacked king square: -8 instead of +32; the knight: table 8, unprotected 5.
    {"one attack near the king", Mg_, "k7/8/8/8/5n2/8/8/7K w - - 0 1", NoneDeveloped,
     "k7/8/8/8/8/8/8/7K w - - 0 1", NoneDeveloped, -43},
    // Three: -64 instead of +32; the queen: early move 15, unprotected 5.
    {"three attacks near the king", Mg_, "k7/8/8/8/8/7q/8/7K w - - 0 1", NoneDeveloped,
     "k7/8/8/8/8/8/8/7K w - - 0 1", NoneDeveloped, -76},
    {"development", Mg_, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", WhiteDeveloped,
     "4k3/8/8/8/8/8/8/4K3 w - - 0 1", NoneDeveloped, 5},
    {"two rooks on the seventh, endgame", Eg_, "6k1/RR6/8/8/8/8/8/6K1 w - - 0 1", NoneDeveloped,
     "6k1/8/RR6/8/8/8/8/6K1 w - - 0 1", NoneDeveloped, 42},
    {"rook on an open file, endgame", Eg_, "8/4k3/8/8/8/8/8/3RK3 w - - 0 1", NoneDeveloped,
     "8/4k3/8/8/8/8/8/4K3 w - - 0 1", NoneDeveloped, 13},
    {"queen distance, endgame", Eg_, "8/4k3/8/8/8/8/8/3QK3 w - - 0 1", NoneDeveloped,
     "8/4k3/8/8/8/8/8/4K3 w - - 0 1", NoneDeveloped, -14},
    {"knight, endgame", Eg_, "8/4k3/8/8/4N3/8/8/4K3 w - - 0 1", NoneDeveloped,
     "8/4k3/8/8/8/8/8/4K3 w - - 0 1", NoneDeveloped, 8},
    // Few pieces: the dark bishop against one light promotion square, times 10.
    {"bishop and promotion squares, far endgame", Eg_, "4k3/8/8/7n/8/8/P7/2B1K3 w - - 0 1",
     NoneDeveloped, "4k3/8/8/7n/8/8/P7/4K3 w - - 0 1", NoneDeveloped, -10},
    // Six white pieces: four light promotion squares, times 3.
    {"bishop and promotion squares", Eg_, "4k3/8/8/7n/8/8/P1P1P1P1/2B1K3 w - - 0 1",
     NoneDeveloped, "4k3/8/8/7n/8/8/P1P1P1P1/4K3 w - - 0 1", NoneDeveloped, -12},
};
// clang-format on

using PieceTerms = EvalTest;

TEST_F(PieceTerms, EachFeatureAddsItsHandValue) {
    for (const TermCase& c : TermCases) {
        const int with = TermSum(c.Which, c.Fen, c.Developed);
        const int without = TermSum(c.Which, c.Baseline, c.BaselineDeveloped);
        EXPECT_EQ(with - without, c.Expected) << c.Name;
    }
}

TEST_F(PieceTerms, KingThatLeftItsSquareLosesCastling) {
    const char* fen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    const int before = TermSum(Phase::Middlegame, fen, NoneDeveloped);
    TouchCount[E1] = 2;  // the king went away and came back
    EXPECT_EQ(TermSum(Phase::Middlegame) - before, -35);
}

// The corner test is the one term without a mirror image: White's looks at the king side,
// Black's at the queen side. Every other term cancels against the colour-mirrored position.
TEST_F(PieceTerms, CornerDevelopmentLooksAtDifferentCorners) {
    struct Corner {
        const char* Fen;
        int Expected;
    };
    for (const Corner& c : {Corner{"4k3/8/8/8/8/8/6PP/4KB1R w - - 0 1", -8},
                            Corner{"r1b1k3/pp6/8/8/8/8/8/4K3 w - - 0 1", 8},
                            Corner{"r1b1k3/pp6/8/8/8/8/6PP/4KB1R w - - 0 1", 0}}) {
        const int position = TermSum(Phase::Middlegame, c.Fen, BothDeveloped);
        const int mirrored = TermSum(Phase::Middlegame, MirrorFen(c.Fen).c_str(), BothDeveloped);
        EXPECT_EQ(position + mirrored, c.Expected) << c.Fen;
    }
}

TEST_F(PieceTerms, DevelopmentCountsCastlingAndMinorPieceSquares) {
    SetUpPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(DevelopmentCount(White), 0);
    TouchCount[B1] = TouchCount[G1] = 1;
    CastleDone[0] = 1;
    TouchCount[C8] = 1;
    EXPECT_EQ(DevelopmentCount(White), 3);
    EXPECT_EQ(DevelopmentCount(Black), 1);
}

}  // namespace
