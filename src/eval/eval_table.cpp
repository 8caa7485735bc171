#include "eval/eval_table.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

// The 64 values of a table are written as seen from White: rank 8 in the first row, file a in
// the first column.
using RankRows = std::array<int, 64>;

// Places a table written rank 8 first onto the 10x12 board (a1 = 21), border squares 0.
constexpr std::array<int, 120> OnBoard(const RankRows& rows) {
    std::array<int, 120> table{};
    for (int rank = 1; rank <= 8; ++rank)
        for (int file = 1; file <= 8; ++file)
            table[10 * (rank + 1) + file] = rows[8 * (8 - rank) + file - 1];
    return table;
}

// The same table with the ranks exchanged (rank r takes the value of rank 9 - r).
constexpr RankRows RanksMirrored(const RankRows& rows) {
    RankRows mirrored{};
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            mirrored[8 * row + column] = rows[8 * (7 - row) + column];
    return mirrored;
}

constexpr std::array<int, 120> Colours() {
    std::array<int, 120> table{};
    for (int rank = 1; rank <= 8; ++rank)
        for (int file = 1; file <= 8; ++file)
            table[10 * (rank + 1) + file] = (file + rank) % 2 == 0 ? -1 : 1;
    return table;
}

// clang-format off
constexpr RankRows KnightRows = {
    -4, -2, 0, 0, 0, 0, -2, -4,
    -2,  0, 4, 4, 4, 4,  0, -2,
     0,  4, 8, 8, 8, 8,  4,  0,
     0,  4, 8, 8, 8, 8,  4,  0,
     0,  4, 8, 8, 8, 8,  4,  0,
     0,  4, 8, 8, 8, 8,  4,  0,
    -2,  0, 4, 4, 4, 4,  0, -2,
    -4, -2, 0, 0, 0, 0, -2, -4,
};

constexpr RankRows BishopRows = {
    -2, -2, -2, -2, -2, -2, -2, -2,
    -2,  0,  0,  0,  0,  0,  0, -2,
    -2,  0,  2,  2,  2,  2,  0, -2,
    -2,  0,  2,  4,  4,  2,  0, -2,
    -2,  0,  2,  4,  4,  2,  0, -2,
    -2,  0,  2,  2,  2,  2,  0, -2,
    -2,  0,  0,  0,  0,  0,  0, -2,
    -2, -2, -2, -2, -2, -2, -2, -2,
};

constexpr RankRows WhitePawnRows = {
     0,  0,  0,  0,  0,  0,  0,  0,
    18, 18, 28, 36, 36, 22, 20, 20,
    12, 12, 22, 32, 32, 14, 14, 14,
    10, 10, 20, 28, 28, 10, 10, 10,
     8,  8, 16, 22, 22,  4,  4,  4,
     6,  6,  8,  8,  8,  4,  6,  6,
     4,  4,  0,  0,  0,  6,  6,  6,
     0,  0,  0,  0,  0,  0,  0,  0,
};

constexpr RankRows KingCentreRows = {
     4,  0,  8, 12, 12,  8,  0,  4,
     4,  8, 12, 16, 16, 12,  8,  4,
     8, 12, 16, 20, 20, 16, 12,  8,
    12, 16, 20, 24, 24, 20, 16, 12,
    12, 16, 20, 24, 24, 20, 16, 12,
     8, 12, 16, 20, 20, 16, 12,  8,
     4,  8, 12, 16, 16, 12,  8,  4,
     4,  0,  8, 12, 12,  8,  0,  4,
};

// clang-format on

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

const std::array<int, 120> KnightTable = OnBoard(KnightRows);
const std::array<int, 120> BishopTable = OnBoard(BishopRows);
const std::array<int, 120> WhitePawnTable = OnBoard(WhitePawnRows);
const std::array<int, 120> BlackPawnTable = OnBoard(RanksMirrored(WhitePawnRows));
const std::array<int, 120> KingCentreTable = OnBoard(KingCentreRows);
const std::array<int, 120> SquareColour = Colours();

// Row = rank distance (White king's rank + 1 - Black king's rank, absolute), column = file
// distance.
// clang-format off
const std::array<int, 90> OppositionTable = {
    0, 0, 1, 0, 1, 0, 1, 0, 1, 0,
    0, 0, 1, 0, 1, 0, 1, 0, 1, 0,
    1, 1, 1, 0, 1, 0, 1, 0, 1, 0,
    0, 0, 0, 0, 1, 0, 1, 0, 1, 0,
    1, 1, 1, 1, 1, 0, 1, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 1, 0, 1, 0,
    1, 1, 1, 1, 1, 1, 1, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 1, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 0,
};
// clang-format on
