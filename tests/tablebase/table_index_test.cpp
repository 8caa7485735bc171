#include "tablebase/table_index.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Square arrays as the program fills them: slots 0-2 pawns, 3-5 knights, 6-8 bishops, 9-11
// rooks, 12-14 queens, 15 the king.
struct Arrays {
    std::int32_t Side[2][16] = {};
};

constexpr int A1 = 0, E1 = 4, G1 = 6, C2 = 10, D2 = 11, E2 = 12, E3 = 20, D4 = 27, E4 = 28, D5 = 35,
              E5 = 36, E6 = 44, E7 = 52, E8 = 60, H8 = 63;

TEST(TableIndex, TableNumbersCountTheMaterialOfEachSide) {
    const std::int32_t krk[10] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    const std::int32_t kpkp[10] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    const std::int32_t kbnk[10] = {0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    for (const std::int32_t* counters : {krk, kpkp, kbnk}) {
        const int table = TableNumberOf(counters);
        ASSERT_GT(table, 0);
        TableMaterial material;
        ASSERT_TRUE(MaterialOfTable(table, material));
        for (int i = 0; i < 10; ++i) EXPECT_EQ(material.Count[i / 5][i % 5], counters[i]);
    }
    EXPECT_NE(TableNumberOf(krk), TableNumberOf(kbnk));
    const std::int32_t tooMany[10] = {4, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::int32_t negative[10] = {0, -1, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(TableNumberOf(tooMany), 0);
    EXPECT_EQ(TableNumberOf(negative), 0);
    TableMaterial material;
    EXPECT_FALSE(MaterialOfTable(0, material));
    EXPECT_FALSE(MaterialOfTable(MaxTableNumber + 1, material));
}

// Packs a position and unpacks it again: kings first, the men in table order.
TEST(TableIndex, PositionsComeBackFromTheirIndex) {
    const std::int32_t counters[10] = {0, 0, 0, 1, 0, 1, 0, 0, 0, 0};  // KR against KP
    const int table = TableNumberOf(counters);
    Arrays a;
    a.Side[0][15] = G1;
    a.Side[0][9] = H8;
    a.Side[1][15] = E8;
    a.Side[1][0] = C2;
    const std::int32_t index = PackPositionIndex(table, 0, a.Side[0], a.Side[1], 127, false);
    ASSERT_GE(index, 0);
    TablePosition p;
    ASSERT_TRUE(UnpackPositionIndex(table, 0, index, p));
    EXPECT_EQ(p.Count[0], 2);
    EXPECT_EQ(p.Count[1], 2);
    EXPECT_EQ(p.Square[0][0], G1);
    EXPECT_EQ(p.Kind[0][0], TableKing);
    EXPECT_EQ(p.Square[0][1], H8);
    EXPECT_EQ(p.Kind[0][1], TableRook);
    EXPECT_EQ(p.Square[1][0], E8);
    EXPECT_EQ(p.Square[1][1], C2);
    EXPECT_EQ(p.Kind[1][1], TablePawn);
    EXPECT_EQ(p.EnPassant, NoEnPassantSquare);
}

// Exchanged colours: the first array holds Black's men, and the board is mirrored so that the
// first side moves up it.
TEST(TableIndex, ExchangedColoursMirrorTheBoard) {
    const std::int32_t counters[10] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // KP against K
    const int table = TableNumberOf(counters);
    Arrays a;
    a.Side[0][15] = E8;  // Black's king and pawn
    a.Side[0][0] = E7;
    a.Side[1][15] = E1;  // White's king
    const std::int32_t index = PackPositionIndex(table, 0, a.Side[0], a.Side[1], 127, true);
    TablePosition p;
    ASSERT_TRUE(UnpackPositionIndex(table, 0, index, p));
    EXPECT_EQ(p.Square[0][0], E1);  // Black's king, mirrored
    EXPECT_EQ(p.Square[0][1], E2);  // its pawn, moving up the board
    EXPECT_EQ(p.Square[1][0], E8);  // White's king
}

// The pawn that has just moved two squares is marked in the index, so the en-passant target
// comes back; with either side to move, and mirrored.
TEST(TableIndex, EnPassantTargetsComeBack) {
    const std::int32_t counters[10] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0};  // KP against KP
    const int table = TableNumberOf(counters);
    struct Case {
        int Side;
        int FirstPawn, SecondPawn, Target;
        bool Exchanged;
        int WantFirstPawn, WantSecondPawn, WantTarget;
    };
    const Case cases[] = {
        // First side to move: the second side's pawn went d7-d5 beside the pawn on e5.
        {0, E5, D5, D5 + 8, false, E5, D5, D5 + 8},
        // Second side to move: the first side's pawn went e2-e4 beside the pawn on d4.
        {1, E4, D4, E3, false, E4, D4, E3},
        // Exchanged: Black (first array) to move after White's e2-e4; mirrored Black's pawn
        // d4 becomes d5 and the target e3 becomes e6.
        {0, D4, E4, E3, true, D4 ^ 56, E4 ^ 56, E6},
    };
    for (const Case& c : cases) {
        Arrays a;
        a.Side[0][15] = A1;
        a.Side[1][15] = H8;
        a.Side[0][0] = c.FirstPawn;
        a.Side[1][0] = c.SecondPawn;
        const std::int32_t index =
            PackPositionIndex(table, c.Side, a.Side[0], a.Side[1], c.Target, c.Exchanged);
        TablePosition p;
        ASSERT_TRUE(UnpackPositionIndex(table, c.Side, index, p)) << c.Target;
        EXPECT_EQ(p.Square[0][1], c.WantFirstPawn);
        EXPECT_EQ(p.Square[1][1], c.WantSecondPawn);
        EXPECT_EQ(p.EnPassant, c.WantTarget);
        // The same index read with the other side to move is no position.
        EXPECT_FALSE(UnpackPositionIndex(table, 1 - c.Side, index, p));
    }
}

TEST(TableIndex, ArraysThatDoNotFitTheTableGiveNoIndex) {
    const std::int32_t krk[10] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    const std::int32_t sixMen[10] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0};
    Arrays a;
    a.Side[0][15] = A1;
    a.Side[1][15] = H8;
    a.Side[0][9] = 64;  // off the board
    EXPECT_EQ(PackPositionIndex(TableNumberOf(krk), 0, a.Side[0], a.Side[1], 127, false),
              InvalidPositionIndex);
    EXPECT_EQ(PackPositionIndex(TableNumberOf(sixMen), 0, a.Side[0], a.Side[1], 127, false),
              InvalidPositionIndex);
    EXPECT_EQ(PackPositionIndex(0, 0, a.Side[0], a.Side[1], 127, false), InvalidPositionIndex);
    TablePosition p;
    const int table = TableNumberOf(krk);
    EXPECT_FALSE(UnpackPositionIndex(table, 0, -1, p));
    EXPECT_FALSE(UnpackPositionIndex(table, 0, std::int64_t{1} << 18, p));        // too large
    EXPECT_FALSE(UnpackPositionIndex(table, 0, A1 | (A1 << 6) | (D2 << 12), p));  // kings meet
    EXPECT_FALSE(UnpackPositionIndex(table, 0, A1 | (H8 << 6) | (H8 << 12), p));  // rook on king
    EXPECT_FALSE(UnpackPositionIndex(table, 2, A1 | (H8 << 6) | (D2 << 12), p));  // no such side
    const std::int32_t kpk[10] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(UnpackPositionIndex(TableNumberOf(kpk), 0, A1 | (H8 << 6) | (E8 << 12), p));
}

}  // namespace
