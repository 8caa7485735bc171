#pragma once
// The evaluation cache: the middlegame's piece, king-safety, whole-board and square-control terms
// (everything but the pawn score and the material) of positions evaluated in the current search.
// A search meets the same position many times (every iteration again, after a null move, in a
// re-search), and building the control map and walking the pieces cost far more than a look-up.
//
// What is cached must be what a fresh evaluation would find, so the key is the position key
// together with what the key leaves out and the terms read: whether each side has castled and
// how many of its minor pieces' home squares were touched. The pawn score stays with the pawn
// hash, which the evaluation asks first, so a cached position gets the very pawn score a fresh
// evaluation would get. Entries are valid only in the generation they were written in; every
// search starts a new one, and so does emptying the pawn hash (which the weights' users do when
// the weights change).

#include <array>
#include <cstdint>

#include "board/position.h"

// What a hit gives back: the cached terms (White's point of view) and the queens each side had,
// which a full evaluation leaves in QueenCount for the phase test that follows.
struct CachedEvaluation {
    int Positional;
    std::array<int, 2> Queens;
};

// The key of the position at the ply for the cache: the position key mixed with the castling
// and development state of both sides.
HashKey EvalCacheKey(int ply);
// Looks up a key of the current generation.
bool ProbeEvalCache(HashKey key, CachedEvaluation& found);
// Starts fetching the slot of a key into the processor's caches (a hint, nothing else).
void PrefetchEvalCache(HashKey key);
// Stores the terms of a position (the slot's old entry is replaced).
void StoreEvalCache(HashKey key, int positional, const std::array<int, 2>& queens);
// Starts a new generation: every entry stored so far stops counting. Costs nothing but a counter
// except once in 65535 calls, when the whole table is emptied.
void ClearEvalCache();
// Statistics: hits since the program started (for tests and profiling).
extern thread_local std::uint64_t EvalCacheHits;
