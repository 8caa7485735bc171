#include "eval/pawn_hash.h"

#include "eval/eval_cache.h"
#include "shell/shared_entry.h"

// ---- Owned state -----------------------------------------------------------------------------

tPawnHashArray PawnHashTable;  // sized by the hash-table allocation at start-up
std::uint8_t HashAge = 0;      // 0..255; written by the search drivers
thread_local std::uint64_t PawnHashHits = 0;
thread_local std::uint64_t PawnHashStores = 0;

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The slot of a key: key mod size, a mask when the size is a power of two (the usual case).
inline PawnHashEntry& SlotOf(HashKey key) {
    const std::size_t size = PawnHashTable.size();
    const std::size_t slot = (size & (size - 1)) == 0 ? key & (size - 1) : key % size;
    return PawnHashTable[slot];
}

// The search threads share the table without a lock (shell/shared_entry.h).
inline PawnHashEntry LoadEntry(const PawnHashEntry& slot) { return LoadSharedEntry(slot); }
inline void StoreEntry(PawnHashEntry& slot, const PawnHashEntry& entry) {
    StoreSharedEntry(slot, entry);
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void AllocatePawnHash(std::size_t entries) {
    PawnHashTable = tPawnHashArray();  // the old table's memory goes first
    PawnHashTable = tPawnHashArray(entries > 0 ? entries : 1);
    ClearEvalCache();
}

void ClearPawnHash() {
    // The cached evaluations were worked out under the same weights as the pawn scores.
    ClearEvalCache();
    PawnHashTable.Clear();
}

bool ProbePawnHash(HashKey key, int& score) {
    if (PawnHashTable.empty()) return false;
    const PawnHashEntry entry = LoadEntry(SlotOf(key));
    if (entry.Key != StoredPawnKey(key) || entry.Age != HashAge) return false;
    score = entry.Score;
    ++PawnHashHits;
    return true;
}

void PrefetchPawnHash(HashKey key) {
    if (!PawnHashTable.empty()) __builtin_prefetch(&SlotOf(key));
}

void StorePawnHash(HashKey key, int score, int ply) {
    if (PawnHashTable.empty()) return;
    PawnHashEntry& slot = SlotOf(key);
    PawnHashEntry entry = LoadEntry(slot);
    const bool replace = entry.Key != StoredPawnKey(key) || entry.Age != HashAge || entry.Ply > ply;
    if (!replace) return;
    entry.Key = StoredPawnKey(key);
    entry.Score = static_cast<std::int16_t>(score);
    entry.Age = HashAge;
    entry.Ply = static_cast<std::uint8_t>(ply);
    StoreEntry(slot, entry);
    ++PawnHashStores;
}
