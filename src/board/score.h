#pragma once
// The score scale every part of the engine shares: centipawns from the side to move's view,
// with the mate scores at its ends. A side that can take the opponent's king at ply p scores
// MateScore - p, so a mate in n moves from the root reads MateScore - 2n and being mated by
// the opponent's n-th move -(MateScore - 2n - 1). Also the generation byte that tells the
// entries of the hash tables of one search from those of older ones.

#include <cstdint>
#include <cstdlib>

// The side to move can take the opponent's king at ply 0.
constexpr int MateScore = 32000;
// A score beyond this in absolute value is a mate score; the search never reaches it otherwise.
constexpr int MateThreshold = 30000;
// Beyond this the distance to the mate is known and shown ("mate 3"); between MateThreshold
// and it a mate is found but its distance is not ("mate?").
constexpr int KnownMateThreshold = MateScore - 1000;
// A root bound beyond this is so close to a mate that the next iteration's window is built
// around the bound itself, not around the best score.
constexpr int NearMateBound = MateScore - 3000;

// A score of a side that can take the king at once or is mated at the next ply: the search
// must not stop on the clock while it stands unconfirmed.
inline bool IsImmediateMateScore(int score) { return std::abs(score) >= MateScore - 1; }
// Moves to the mate a score beyond KnownMateThreshold counts, from the root.
inline int MateInMoves(int score) { return (MateScore - std::abs(score)) / 2; }

// Mate scores travel through the hash table relative to the node, so that a mate found along one
// path keeps its distance when the position is reached at another ply.
inline int ScoreToHash(int score, int ply) {
    if (score > MateThreshold) return score + (ply - 1);
    if (score < -MateThreshold) return score - (ply - 1);
    return score;
}
// A stored (or tablebase) score made relative to the root again at `ply`.
inline int ScoreFromHash(int stored, int ply) {
    if (stored > MateThreshold) return stored - (ply - 1);
    if (stored < -MateThreshold) return stored + (ply - 1);
    return stored;
}

// The generation of the hash entries written by a search of the game position at half-move
// `halfMove`: 2..254, so that the two generations before it stay usable and 0 marks an empty
// entry.
inline std::uint8_t HashGeneration(int halfMove) {
    return static_cast<std::uint8_t>(halfMove % 253 + 2);
}
