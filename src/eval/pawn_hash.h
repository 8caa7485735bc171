#pragma once
// The pawn hash: a cache of the pawn score (the part of the evaluation that depends only on the
// pawns, the kings and the side to move), keyed by PawnKey. Pawn structures change far less
// often than the rest of the position, so most evaluations find their pawn score here.
//
// The age byte HashAge is shared with the transposition table: the search drivers set it at the
// start of every search, and a pawn entry of an older search no longer counts as a hit.

#include <cstddef>
#include <cstdint>

#include "board/position.h"
#include "shell/zeroed_table.h"

// One cached pawn score. Sixteen bytes: the key first, so an entry never straddles two cache
// lines; the rest of the last eight bytes is unused. An empty entry is all zero bytes; a stored
// key carries its top bit, which no PawnKey has, so no key ever matches an empty entry.
struct PawnHashEntry {
    HashKey Key;         // PawnKey of the position with the top bit set; 0 in an empty entry
    std::int16_t Score;  // pawn score from White's point of view
    std::uint8_t Age;    // HashAge when stored; 0 in an empty entry
    std::uint8_t Ply;    // Ply when stored (low 8 bits); 0 in an empty entry
    std::uint32_t Unused;
};
static_assert(sizeof(PawnHashEntry) == 16);

using tPawnHashArray = ZeroedTable<PawnHashEntry>;

// The Key field of an entry that holds `key`.
constexpr HashKey StoredPawnKey(HashKey key) { return key | (HashKey{1} << 63); }

extern tPawnHashArray PawnHashTable;  // the entries; the slot of a key is key mod size
extern std::uint8_t HashAge;          // generation of the current search, set by the drivers
extern thread_local std::uint64_t PawnHashHits;   // probes that found their pawn score (search statistics)
extern thread_local std::uint64_t PawnHashStores; // entries written (search statistics)

// Resizes the table to `entries` entries (at least 1), empty; the old contents are lost.
// std::bad_alloc when the memory is not there.
void AllocatePawnHash(std::size_t entries);
// Empties every entry, and the evaluation cache with it (eval/eval_cache.h), without writing
// the table (fresh zeroed memory). The statistics counters belong to the search and are left
// alone.
void ClearPawnHash();
// Number of entries of the table.
inline std::size_t PawnHashEntries() { return PawnHashTable.size(); }

// Looks up the pawn score of `key`. A hit needs the same key and the current age; it counts in
// PawnHashHits.
bool ProbePawnHash(HashKey key, int& score);
// Starts fetching the slot of a key into the processor's caches (a hint, nothing else).
void PrefetchPawnHash(HashKey key);
// Stores a pawn score for `key` found at `ply`. The slot is kept only when it already holds
// this key from this search at the same or a shallower ply, which stays useful longer.
void StorePawnHash(HashKey key, int score, int ply);
