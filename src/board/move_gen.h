#pragma once
// Attacks and move generation on the one position (board/position.h): whether a square is
// attacked, the pseudo-legal moves of a ply, the legality filter and the picking of the best
// move still to try.

#include <array>
#include <cstdint>

#include "board/position.h"

// Mailbox offsets: 0..3 diagonals, 4..7 orthogonals, 8..15 knight jumps.
extern const std::array<int, 16> Directions;

// Whether a piece of `side` attacks the square.
bool IsAttacked(Square square, int side);
// Whether the king of `side` is attacked by the other side.
bool InCheck(int side);
// Pseudo-legal moves of the current ply: kind > 0 the full list, otherwise the tactical list.
void GenerateMoves(int kind);
// Whether a move of a side that is not in check may leave its king (standing on `king`) attacked:
// a king move, an en-passant capture, or a piece leaving a line through the king with nothing
// between them. When it says no, the king is certainly safe after the move.
bool MayExposeKing(const Move& m, Square king);
// Deletes the moves of the ply after which the mover's king is attacked; keeps the order.
void RemoveIllegalMoves(int ply);
// Index of the best not yet picked move of the current ply (marked picked), or -1; among equal
// scores the first in list order. Between the picks of one list the scores may only go down
// (GenerateMoves starts a new list; scores may be raised before its first pick).
int PickBestMove();
// Puts a null move (from = to = the king's square) first in the current ply's list, so that
// the next ply's list starts after it; returns its index. Called before the ply generates.
int AddNullMove();
// Search statistics: generations of the full and the tactical list.
extern thread_local std::uint64_t FullGenerations;
extern thread_local std::uint64_t TacticalGenerations;
