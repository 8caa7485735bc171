#pragma once
// The transposition table: for positions already searched, a score with its bound type, the
// searched depth, the best move and a mate-threat mark. The table is an array of two-entry
// buckets: the first entry of a bucket takes every store (always replace), the second keeps
// the deeper or better-bounded result (depth preferred). Entries are aged by HashAge (the
// generation byte the drivers set per search, shared with the pawn hash), so the results of the
// last two searches stay usable without clearing the table between moves.
//
// This file also sizes and clears the pawn hash (eval/pawn_hash.h), whose probe and store
// belong to the evaluation.

#include <cstdint>

#include "board/position.h"
#include "board/score.h"
#include "shell/zeroed_table.h"

// One entry, 16 bytes, so that a bucket fills 32 bytes. The key halves come first: a probe
// compares them before it looks at anything else. An empty entry is all zero bytes (so a table
// is made and emptied in zeroed memory, without writing it); the high half of a stored key
// carries its top bit, which no position's key has, so no key ever matches an empty entry.
struct alignas(8) HashEntry {
    std::uint32_t KeyLow;   // low half of the position's key; 0 in an empty entry
    std::uint32_t KeyHigh;  // high half with the top bit set (StoredKeyHigh); 0 in an empty entry
    std::int16_t Score;     // mate scores relative to the node (see ScoreToHash)
    std::uint8_t From;      // best move's from square; NoMoveSquare when there is none
    std::uint8_t To;        // best move's to square
    std::int8_t Promotion;  // promotion kind of the best move, 0 if none
    std::uint8_t Bound;     // low 7 bits: HashExact/HashLower/HashUpper; bit 7: mate threat
    std::int8_t Depth;      // remaining depth in whole plies; 0 in an empty entry
    std::uint8_t Age;       // HashAge of the search that wrote it; 0 in an empty entry
};
static_assert(sizeof(HashEntry) == 16);

using tHashArray = ZeroedTable<HashEntry>;

// The search threads share the table without a lock. An entry is read and written as two
// eight-byte words, each word whole (relaxed atomic moves: plain moves on x86-64), and the key
// word (KeyLow, KeyHigh) is stored XORed with the data word (the rest). An entry that two
// threads wrote at the same moment, or that was read half before and half after a store, then
// no longer yields its key and counts as a miss: no thread ever takes another position's score
// or move. The data fields (Score .. Age) are stored as they are.

// The KeyHigh field of an entry that holds `key`.
inline std::uint32_t StoredKeyHigh(HashKey key) { return KeyHigh(key) | 0x80000000u; }

constexpr int HashExact = 1;         // the score is exact
constexpr int HashLower = 2;         // score >= beta: a lower bound
constexpr int HashUpper = 3;         // score <= alpha: an upper bound
constexpr int HashMateThreat = 128;  // bit of Bound: the null move found a mate threat
constexpr int NoMoveSquare = 100;    // From of an entry without a move

extern tHashArray HashTable;    // 2 x HashSlots entries; bucket b is entries 2b and 2b + 1
extern std::int64_t HashSlots;  // number of buckets
// HashSlots - 1 when HashSlots is a power of two (a mask then gives the same bucket as the
// remainder, without a division), else -1.
extern std::int64_t HashSlotMask;
// Cleared by book creation for its run: while it is clear, clearing the tables does nothing.
extern bool HashTablesInUse;

// Result of a probe: the primary matching entry (-1: none) and where its bucket partner also
// matches: +1 at Index + 1, -1 at Index - 1, 0 not at all; with the copies of both entries as
// the probe read them (another thread may store into the table meanwhile).
struct HashProbeResult {
    std::int64_t Index;
    int Partner;
    HashEntry Entry;         // the entry at Index when Index >= 0
    HashEntry PartnerEntry;  // the entry at Index + Partner when Partner != 0
};

// (Re)sizes both tables from the settings Hash and PawnHash, clears them and reports the sizes.
// Sizes the machine cannot provide are refused with one error line; the tables in force (and
// the settings describing them) stay.
void AllocateHashTables();
// The setting Hash (PawnHash) becomes `megabytes` and the tables are allocated anew.
void ResizeHash(int megabytes);
void ResizePawnHash(int megabytes);
// Empties every transposition entry, then every pawn-hash entry; silent. Nothing is written
// (the tables get fresh zeroed memory), so even a table of gigabytes is empty at once.
void ClearHashTables();
// ClearHashTables and "hash tables cleared" on the console channel.
void ClearHashTablesWithMessage();

// Looks up Key[Ply] in its bucket; counts one probe.
HashProbeResult ProbeHash();
// Stores a search result for Key[Ply]: bound from score against alpha and beta, mate scores
// made relative to the node. Does nothing while the search is being aborted.
void StoreHash(int score, int alpha, int beta, Square from, Square to, int promotion,
               bool mateThreat, int depth);

// The bucket of a key: the key modulo HashSlots.
inline std::int64_t HashBucket(HashKey key) {
    // Keys stay below 2^63, so the unsigned remainder equals the signed one.
    return HashSlotMask >= 0
               ? static_cast<std::int64_t>(key) & HashSlotMask
               : static_cast<std::int64_t>(key % static_cast<std::uint64_t>(HashSlots));
}

// Starts fetching the bucket of the current position into the processor's caches, for a probe
// that follows shortly (a hint, nothing else).
inline void PrefetchHash() {
    if (HashSlots > 0) __builtin_prefetch(HashTable.data() + 2 * HashBucket(Key[Ply]));
}

// Whether an entry belongs to one of the last searches (its age at least HashAge - 2).
bool HashEntryValid(const HashEntry& entry);
// The best move the table keeps for a position, from the always-replace entry of its bucket or
// else from its partner; with `recentOnly` only from an entry of the last searches. The move has
// From, To and Promotion set; false when no entry holds the position with a move.
bool StoredMove(HashKey key, bool recentOnly, Move& move);
// How full the table is with entries of the current search, per mille (0..1000), from a sample of
// its first entries: the UCI "hashfull".
int HashFullPerMille();
