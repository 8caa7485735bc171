#pragma once
// The pawn terms of the evaluation and the king terms that depend only on pawns and kings.
// Together they form the pawn score, which the pawn hash caches. Every routine reads the maps
// that the evaluation has just built (eval/evaluate.h).
//
// The per-pawn routines are templates on the pawn's side (White or Black) and score from that
// side's point of view: Black's terms are White's with the ranks mirrored and the two sides'
// maps exchanged. The caller adds White's scores and subtracts Black's.

#include <array>
#include <cstdint>

#include "board/position.h"

// square / 10 - 1 for every board index: the rank of a playing square, looked up rather than
// divided, since the pawn and piece terms ask for it at every man.
inline constexpr std::array<std::int8_t, 120> RowOfSquare = [] {
    std::array<std::int8_t, 120> rows{};
    for (int square = 0; square < 120; ++square)
        rows[square] = static_cast<std::int8_t>(square / 10 - 1);
    return rows;
}();

// Rank seen from `Side`: 1 is its own back rank, 8 the promotion rank.
template <int Side>
inline int RelativeRank(Square square) {
    return Side == White ? RowOfSquare[square] : 9 - RowOfSquare[square];
}

// Pawn score of one pawn in the middlegame: table, structure, backward and passed pawn.
template <int Side>
int MgPawnScore(Square square);
// Pawn score of one pawn in the endgame: advance, structure, rule of the square, backward and
// passed pawn.
template <int Side>
int EgPawnScore(Square square);

// Middlegame king terms of the pawn score for the king of `Side`: centralisation penalty and
// pawn shield.
template <int Side>
int MgKingPawnScore(Square kingSquare);
// Endgame opposition of the kings, scored once from White's point of view.
int EgOppositionScore();

// Pawn terms that depend on pieces (a piece blocking a passed pawn, rooks) or development and so
// stay outside the pawn score, from the pawn's side's point of view. `development` is the side's
// development count.
template <int Side>
int MgPawnPieceTerms(Square square, int development);
template <int Side>
int EgPawnPieceTerms(Square square);

// Whether the pawn on `square` has no enemy pawn on its file and no square on its way up to the
// sixth rank attacked by an enemy pawn.
template <int Side>
bool IsPassedPawn(Square square);
