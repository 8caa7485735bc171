#pragma once
// The list of legal moves at the root, ordered once before a search and then kept in the order
// in which the best moves were found, and the text of the principal variation in the notation
// the user chose, with move numbers and check and mate signs, for the thinking lines.

#include <string>

#include "board/position.h"

// Number of legal moves at the root (the move list of ply 0).
extern int RootMoveCount;

// The legal moves of the position at ply 0, in generation order.
void BuildRootMoveList();
// Checking moves get BonusCheck and the transposition table's moves BonusHash and BonusHash2;
// then a descending exchange sort. A list of one move stays as it is.
void OrderRootMoves();
// Moves root move `index` to the front; the moves before it move down one place.
void MoveToFront(int index);
// The principal variation of the root (at most `maxMoves` half-moves, 0 meaning 100) as text,
// each move followed by a blank. Also writes the texts of each move into the GameRecord entry
// of the half-move it would be.
std::string PrincipalVariationText(int maxMoves);
// Index of the move with the same from, to and promotion in the list of `ply`, or -1.
int FindListMove(const Move& move, int ply);
// What a piece move's SAN needs to tell it from other moves of the same kind of piece to the
// same square: nothing, the file letter, the rank digit or the whole from square.
std::string Disambiguation(int index, int ply);
