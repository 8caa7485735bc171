#pragma once
// The constant tables of the evaluation, indexed by board square (0..119). The border squares
// hold 0 in every table, so a lookup on a square next to the edge needs no test.

#include <array>

// Knight placement: a knight in the centre reaches more squares than one on the rim.
extern const std::array<int, 120> KnightTable;
// Bishop placement: long diagonals through the centre.
extern const std::array<int, 120> BishopTable;
// Pawn advance by file and rank for White's pawns; centre pawns gain most.
extern const std::array<int, 120> WhitePawnTable;
// The same values for Black's pawns with the ranks mirrored.
extern const std::array<int, 120> BlackPawnTable;
// King centralisation, the same for both kings: a penalty in the middlegame, a bonus in the
// endgame.
extern const std::array<int, 120> KingCentreTable;
// -1 on the dark squares (a1, c1, b2, .., h8), +1 on the light squares.
extern const std::array<int, 120> SquareColour;
// Distant opposition of the kings, indexed by 10 x rank distance + file distance (rows 0..8,
// columns 0..9); 1 where the White king stands in a distant opposition pattern.
extern const std::array<int, 90> OppositionTable;
