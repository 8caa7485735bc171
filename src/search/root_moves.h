#pragma once
// The list of legal moves at the root, ordered once before a search and then kept in the order
// in which the best moves were found, and the text of the principal variation in the notation
// the user chose, with move numbers and check and mate signs, for the thinking lines.

#include <string>

#include "board/notation.h"
#include "board/position.h"

// Number of legal moves at the root (the move list of ply 0).
extern int RootMoveCount;

// The legal moves of the position at ply 0, in generation order.
void BuildRootMoveList();
// Checking moves get BonusCheck and the transposition table's moves BonusHash and BonusHash2;
// then a descending exchange sort. A list of one move stays as it is.
void OrderRootMoves();
// Keeps the root moves `keep` accepts (it gets the move's index in MoveList), in their order,
// and drops the others from the list of ply 0. The caller keeps at least one.
void KeepRootMoves(bool (*keep)(int index));
// Moves root move `index` to the front; the moves before it move down one place.
void MoveToFront(int index);
// The principal variation of the root (at most `maxMoves` half-moves, 0 meaning 100) as text in
// the output notation, with move numbers and check and mate signs, each move followed by a
// blank. `firstMove`, when given, receives all three texts of the first move of the line.
std::string PrincipalVariationText(int maxMoves, MoveText* firstMove = nullptr);
// Index of the move with the same from, to and promotion in the list of `ply`, or -1.
int FindListMove(const Move& move, int ply);
