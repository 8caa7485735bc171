#pragma once
// Endgame tablebases, the program's side: setting the library up with the folder TBPath and a
// cache of TBCacheSize MB, the cheap test whether a position may be probed, and the probe,
// which turns the library's value (tablebase/library.h) into a search score on the mate scale
// of the search (board/score.h: mate with the n-th move from the probed node reads
// MateScore - 2n + 1, being mated by the opponent's n-th move -(MateScore - 2n - 2)).
//
// Main thread only.

#include <cstddef>

#include "board/position.h"

// Set by SetupTablebases when the library found tables; the search probes only while it is set.
extern bool TablebasesAvailable;
// Men, kings included, of the largest tables the library found; 0 or less when none.
extern int TablebaseMaxMen;

// Looks for the tables in TBPath and hands the library a cache of TBCacheSize MB, reporting
// on the console channel; sets the ready flag of the start-up at the end. At start-up and
// whenever the folder or the cache size changes.
void SetupTablebases();
// TB CACHE: with tables loaded, a new cache of TBCacheSize MB (at least 1) for the library;
// otherwise the whole set-up.
void ResizeTablebaseCache();
// Bytes of the cache buffer last handed to the library; 0 when there is none.
std::size_t TablebaseCacheBytes();

// Whether the material may be in the tables: at most three men a side (kings included) and at
// most TablebaseMaxMen together. Called at every node that might probe.
inline bool TablebaseQualifies() {
    return PieceCount[0] <= 3 && PieceCount[1] <= 3 &&
           PieceCount[0] + PieceCount[1] <= TablebaseMaxMen;
}

// The tables' score of the current position, from the view of `side` (the side to move):
// a mate score counted from this node, or for a draw 1 - the men (king included) of
// `engineSide`, the side the engine plays (0 when it plays neither side). False when the
// position is not in the tables.
bool ProbeTablebase(int side, int engineSide, int& score);

// No tables and no cache, as before the start-up (tests).
void ResetTablebases();
