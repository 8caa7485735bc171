#pragma once
// Perft: the number of leaf nodes of the legal move tree, counted with the engine's own
// generator, legality filter, MakeMove and TakeBack. It checks all four against published
// counts and measures their speed.

#include <cstdint>

// Leaf nodes of the legal move tree of the current position to `depth` (at least 1).
std::uint64_t Perft(int depth);
