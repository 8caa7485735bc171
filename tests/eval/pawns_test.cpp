// Pawn terms, the king terms of the pawn score and the opposition, each on a small position with
// the value worked out by hand from the built-in weights.

#include "eval/pawns.h"

#include <gtest/gtest.h>

#include "eval/eval_table.h"
#include "eval/pieces.h"
#include "eval_test_support.h"

namespace {

enum class Term { MgPawn, EgPawn, MgPawnPiece, EgPawnPiece, MgKing };

struct PawnCase {
    const char* Name;
    const char* Fen;
    const char* Square;  // upper case, as ParseSquare takes it
    Term Which;
    int Expected;  // from the side of the piece on Square
};

// clang-format off
constexpr PawnCase PawnCases[] = {
    // Table 22 (d4) or 8 (d3), isolated 15, isolated doubled 12, doubled 15; the black d-pawn
    // closes the file.
    {"isolated doubled front pawn", "6k1/3p4/8/8/3P4/3P4/8/6K1 w - - 0 1", "D4", Term::MgPawn, -20},
    {"isolated doubled rear pawn",  "6k1/3p4/8/8/3P4/3P4/8/6K1 w - - 0 1", "D3", Term::MgPawn, -34},
    {"isolated black pawn",         "6k1/3p4/8/8/3P4/3P4/8/6K1 w - - 0 1", "D7", Term::MgPawn, -15},
    // Table 22 plus rank + 1 for a neighbour, plus rank for a defender.
    {"neighbour on the same rank", "6k1/3pp3/8/8/3PP3/8/8/6K1 w - - 0 1", "E4", Term::MgPawn, 27},
    {"defended pawn",              "6k1/4p3/8/8/4P3/3P4/8/6K1 w - - 0 1", "E4", Term::MgPawn, 26},
    // Table 8, backward on a half-open file 10.
    {"backward pawn", "6k1/8/8/3p4/5P2/4P3/8/6K1 w - - 0 1", "E3", Term::MgPawn, -2},
    {"rook against a backward pawn, middlegame", "4r1k1/8/8/3p4/5P2/4P3/8/6K1 w - - 0 1", "E3",
     Term::MgPawnPiece, -8},
    {"rook against a backward pawn, endgame", "4r1k1/8/8/3p4/5P2/4P3/8/6K1 w - - 0 1", "E3",
     Term::EgPawnPiece, -8},
    // Table 28, isolated 15, passed 5 x 6, with help 5 x 2; blocked 5 x 3 (5 x 8 in the
    // endgame), which pieces decide, so it stays out of the pawn score the pawn hash keeps.
    {"passed pawn",              "6k1/8/8/4P3/8/8/8/6K1 w - - 0 1",   "E5", Term::MgPawn, 43},
    {"blocked passed pawn",      "6k1/8/4n3/4P3/8/8/8/6K1 w - - 0 1", "E5", Term::MgPawn, 43},
    {"passed pawn, blocked",     "6k1/8/4n3/4P3/8/8/8/6K1 w - - 0 1", "E5", Term::MgPawnPiece, -15},
    {"endgame, blocked",         "6k1/8/4n3/4P3/8/8/8/6K1 w - - 0 1", "E5", Term::EgPawnPiece, -40},
    {"blocked, but guarded",     "6k1/8/4n3/4PP2/8/8/8/6K1 w - - 0 1", "E5", Term::MgPawnPiece, 0},
    {"passed pawn with help",    "6k1/8/8/4P3/3P4/8/8/6K1 w - - 0 1", "E5", Term::MgPawn, 73},
    {"path attacked, not passed", "6k1/5p2/8/4P3/3P4/8/8/6K1 w - - 0 1", "E5", Term::MgPawn, 33},
    {"black passed pawn",        "6k1/8/8/8/4p3/8/8/6K1 b - - 0 1",   "E4", Term::MgPawn, 43},
    // Pawn ending: advance 4 x 5, isolated 15, own king outside the square 16, opponent king
    // outside 36 (inside with the opponent to move), passed 5 x 15 and 5 x 6.
    {"pawn ending, king outside", "k7/8/8/4P3/8/8/8/K7 w - - 0 1", "E5", Term::EgPawn, 130},
    {"pawn ending, Black to move", "k7/8/8/4P3/8/8/8/K7 b - - 0 1", "E5", Term::EgPawn, 58},
    // The double step shrinks the square: the king on g5 is outside only because of it.
    {"double step", "8/8/8/6k1/8/8/P7/K7 w - - 0 1", "A2", Term::EgPawn, 84},
    // A knight on the board: the smaller square-rule weights 2 and 4 and no pawn-ending factor.
    {"endgame with a piece", "k7/8/8/4P3/8/8/8/K6n w - - 0 1", "E5", Term::EgPawn, 82},
    {"rook behind a passed pawn", "k7/8/8/4P3/8/8/8/K3R3 w - - 0 1", "E5", Term::EgPawnPiece, 10},
    {"rook against a passed pawn", "k3r3/8/8/4P3/8/8/8/K7 w - - 0 1", "E5", Term::EgPawnPiece, -15},
    // Wing pawns beyond the third rank before four pieces are developed.
    {"edge pawn pushed early", "6k1/8/8/8/6P1/8/8/6K1 w - - 0 1", "G4", Term::MgPawnPiece, -15},
    {"edge pawn on the third rank", "6k1/8/8/8/8/6P1/8/6K1 w - - 0 1", "G3", Term::MgPawnPiece, 0},
    {"black edge pawn", "6k1/8/8/6p1/8/8/8/6K1 b - - 0 1", "G5", Term::MgPawnPiece, -15},
    // King table x 2 against the shield: three near pawns 42 + 15, two near and one far 33 + 5.
    {"full shield",          "6k1/8/8/8/8/8/5PPP/6K1 w - - 0 1", "G1", Term::MgKing, 57},
    {"shield with h3",       "6k1/8/8/8/8/7P/5PP1/6K1 w - - 0 1", "G1", Term::MgKing, 38},
    {"king without shield",  "6k1/8/8/8/8/8/8/4K3 w - - 0 1",    "E1", Term::MgKing, -24},
    {"black full shield",    "6k1/5ppp/8/8/8/8/8/6K1 w - - 0 1", "G8", Term::MgKing, 57},
};
// clang-format on

template <int Side>
int TermFor(Term which, Square square) {
    switch (which) {
        case Term::MgPawn:
            return MgPawnScore<Side>(square);
        case Term::EgPawn:
            return EgPawnScore<Side>(square);
        case Term::MgPawnPiece:
            return MgPawnPieceTerms<Side>(square, DevelopmentCount(Side));
        case Term::EgPawnPiece:
            return EgPawnPieceTerms<Side>(square);
        case Term::MgKing:
            return MgKingPawnScore<Side>(square);
    }
    return 0;
}

using PawnTerms = EvalTest;

TEST_F(PawnTerms, EachCaseMatchesItsHandValue) {
    for (const PawnCase& c : PawnCases) {
        SetUpPosition(c.Fen);
        BuildEvaluationMaps(true);
        const Square square = ParseSquare(c.Square);
        const int value =
            Board[square] > 0 ? TermFor<White>(c.Which, square) : TermFor<Black>(c.Which, square);
        EXPECT_EQ(value, c.Expected) << c.Name;
    }
}

struct OppositionCase {
    const char* Name;
    const char* Fen;
    int Expected;  // White's point of view
};

// clang-format off
constexpr OppositionCase OppositionCases[] = {
    {"close, same file, pawn ending",  "8/8/4k3/8/4K3/8/8/8 w - - 0 1", -30},
    {"close, Black to move",           "8/8/4k3/8/4K3/8/8/8 b - - 0 1", 30},
    {"close, same rank",               "8/8/8/8/2k1K3/8/8/8 w - - 0 1", -30},
    {"close, with a piece",            "8/8/4k3/8/4K3/8/8/7n w - - 0 1", -10},
    // Row |1 + 1 - 6| = 4, column 0 of the table: 1, times 18 in a pawn ending.
    {"distant, table row 4",           "8/8/4k3/8/8/8/8/4K3 w - - 0 1", -18},
    {"distant, table row 5",           "8/4k3/8/8/8/8/8/4K3 w - - 0 1", 0},
    {"distant, table row 3",           "8/8/4k3/8/8/8/4K3/8 w - - 0 1", 0},
};
// clang-format on

TEST_F(PawnTerms, OppositionIsScoredFromTheWhiteKing) {
    for (const OppositionCase& c : OppositionCases) {
        SetUpPosition(c.Fen);
        EXPECT_EQ(EgOppositionScore(), c.Expected) << c.Name;
    }
}

TEST_F(PawnTerms, BlackPawnTableMirrorsTheRanks) {
    for (Square square = 21; square <= 98; ++square) {
        if (!IsPlayingSquare(square)) continue;
        const Square mirrored = 10 * (11 - square / 10) + square % 10;
        EXPECT_EQ(BlackPawnTable[square], WhitePawnTable[mirrored]) << SquareName(square);
    }
}

}  // namespace
