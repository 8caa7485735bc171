#include "search/tt.h"

#include <algorithm>
#include <new>
#include <string>

#include "eval/pawn_hash.h"
#include "search/search.h"
#include "search/statistics.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "shell/shared_entry.h"
#include "shell/system_facts.h"
#include "shell/text.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr std::int64_t Megabyte = 1 << 20;

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

tHashArray HashTable;  // sized by AllocateHashTables at start-up
std::int64_t HashSlots = 0;
std::int64_t HashSlotMask = -1;
bool HashTablesInUse = true;

namespace {

// The sizes the tables in force were made with; 0 before the first allocation.
int AllocatedHash = 0;
int AllocatedPawnHash = 0;

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The search threads share the table without a lock (shell/shared_entry.h).
inline HashEntry LoadEntry(const HashEntry& slot) { return LoadSharedEntry(slot); }
inline void StoreEntry(HashEntry& slot, const HashEntry& entry) { StoreSharedEntry(slot, entry); }

inline bool SameKey(const HashEntry& entry, HashKey key) {
    return entry.KeyLow == KeyLow(key) && entry.KeyHigh == StoredKeyHigh(key);
}

inline bool IsEmpty(const HashEntry& entry) { return entry.KeyHigh == 0; }

void WriteEntry(HashEntry& slot, HashEntry entry, HashKey key, int score, Square from, Square to,
                int promotion, int bound, int depth) {
    entry.Age = HashAge;
    entry.Depth = static_cast<std::int8_t>(depth);
    entry.Bound = static_cast<std::uint8_t>(bound);
    // A store without a move keeps the move an earlier search found for the same position.
    if (!(from == NoMoveSquare && SameKey(entry, key))) {
        entry.From = static_cast<std::uint8_t>(from);
        entry.To = static_cast<std::uint8_t>(to);
        entry.Promotion = static_cast<std::int8_t>(promotion);
    }
    entry.Score = static_cast<std::int16_t>(score);
    entry.KeyLow = KeyLow(key);
    entry.KeyHigh = StoredKeyHigh(key);
    StoreEntry(slot, entry);
}

// One error line where the user sees it in every dialogue.
void ReportAllocationFailure(int hash, int pawnHash) {
    std::string text = "Error (not enough memory for the hash tables): " + std::to_string(hash) +
                       " MB hash table and " + std::to_string(pawnHash) +
                       " MB pawn hash table cannot be allocated; keeping " +
                       std::to_string(AllocatedHash) + " MB and " +
                       std::to_string(AllocatedPawnHash) + " MB";
    GuiLine(UciMode.load() ? "info string " + text : text);
}

// Makes both tables, empty, at the given sizes; false (and no tables) when the memory is not
// there.
bool MakeTables(int hash, int pawnHash) {
    const std::int64_t slots = hash * Megabyte / 32;
    const std::int64_t pawnEntries = (pawnHash * Megabyte / 16) & ~std::int64_t{1};
    try {
        HashTable = tHashArray(static_cast<std::size_t>(2 * slots));
        AllocatePawnHash(static_cast<std::size_t>(pawnEntries));
    } catch (const std::bad_alloc&) {
        HashTable = tHashArray();
        PawnHashTable = tPawnHashArray();
        return false;
    } catch (const std::length_error&) {
        HashTable = tHashArray();
        PawnHashTable = tPawnHashArray();
        return false;
    }
    HashSlots = slots;
    HashSlotMask = (slots & (slots - 1)) == 0 ? slots - 1 : -1;
    AllocatedHash = hash;
    AllocatedPawnHash = pawnHash;
    return true;
}

// Makes both tables at the given sizes; false when the memory is not there. Sizes beyond the
// physical memory are refused before anything is touched (the tables in force stay, contents
// and all), because on a system that overcommits, a table that was granted but cannot be
// backed would end the process when the search writes it. The old tables are freed before the new
// ones are made: the two together would hold the memory of both for a moment, hundreds of
// megabytes beyond the sizes asked for when a large table grows. Should the new sizes fail
// after all, the old sizes are made again, empty.
bool TryAllocate(int hash, int pawnHash) {
    const long long available = FreeMemoryMB();
    const long long inUse = static_cast<long long>(AllocatedHash) + AllocatedPawnHash;
    if (available > 0 && static_cast<long long>(hash) + pawnHash > available + inUse) return false;
    const bool hadTables = !HashTable.empty();
    const int oldHash = AllocatedHash, oldPawnHash = AllocatedPawnHash;
    HashTable = tHashArray();
    PawnHashTable = tPawnHashArray();
    if (MakeTables(hash, pawnHash)) return true;
    if (hadTables) MakeTables(oldHash, oldPawnHash);  // made empty
    return false;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void AllocateHashTables() {
    if (PawnHash <= 0) PawnHash = 1;
    if (Hash <= 0) Hash = 1;
    if (!TryAllocate(Hash, PawnHash)) {
        ReportAllocationFailure(Hash, PawnHash);
        const bool haveTables = !HashTable.empty();
        // Without any table in force the search still needs one: fall back on the smallest.
        if (!haveTables && !TryAllocate(1, 1)) throw std::bad_alloc();
        Hash = AllocatedHash;
        PawnHash = AllocatedPawnHash;
        if (haveTables) return;  // the sizes in force stay (and so does what the tables hold)
    }
    // The new tables are empty as they are made (even while book creation has the tables out
    // of use): nothing to clear.
    ConsoleLine(std::to_string(Hash) + " MB for hash table allocated (2 x " +
                std::to_string(HashSlots) + " entrys)");
    ConsoleLine(std::to_string(PawnHash) + " MB for pawn hash table allocated (" +
                std::to_string(PawnHashEntries()) + " entrys)");
}

void ResizeHash(int megabytes) {
    Hash = megabytes;
    AllocateHashTables();
}

void ResizePawnHash(int megabytes) {
    PawnHash = megabytes;
    AllocateHashTables();
}

void ClearHashTables() {
    if (!HashTablesInUse) return;
    HashTable.Clear();
    ClearPawnHash();
}

void ClearHashTablesWithMessage() {
    ClearHashTables();
    ConsoleLine("hash tables cleared");
}

HashProbeResult ProbeHash() {
    ++Stats.HashProbes;
    const HashKey key = Key[Ply];
    const std::int64_t first = 2 * HashBucket(key);
    const HashEntry always = LoadEntry(HashTable[first]);
    const HashEntry deep = LoadEntry(HashTable[first + 1]);
    const bool alwaysMatches = SameKey(always, key) && HashEntryValid(always);
    const bool deepMatches = SameKey(deep, key) && HashEntryValid(deep);
    if (alwaysMatches) {
        if (!deepMatches) return {first, 0, always, {}};
        // Both hold the position: the deeper, or at equal depth the weaker-bounded, leads, and
        // the other supplies the second hash move.
        const bool deepLeads =
            deep.Depth > always.Depth ||
            (deep.Depth == always.Depth && (deep.Bound & 127) > (always.Bound & 127));
        return deepLeads ? HashProbeResult{first + 1, -1, deep, always}
                         : HashProbeResult{first, +1, always, deep};
    }
    if (deepMatches) return {first + 1, 0, deep, {}};
    return {-1, 0, {}, {}};
}

void StoreHash(int score, int alpha, int beta, Square from, Square to, int promotion,
               bool mateThreat, int depth) {
    if (AbortSearch) return;  // an interrupted search leaves no partial results behind
    const int boundType = score >= beta ? HashLower : (score <= alpha ? HashUpper : HashExact);
    const int bound = boundType + (mateThreat ? HashMateThreat : 0);
    const int stored = ScoreToHash(score, Ply);
    if (depth > 127) depth = 127;

    const HashKey key = Key[Ply];
    const std::int64_t first = 2 * HashBucket(key);
    WriteEntry(HashTable[first], LoadEntry(HashTable[first]), key, stored, from, to, promotion,
               bound, depth);

    const HashEntry deep = LoadEntry(HashTable[first + 1]);
    const int oldBoundType = deep.Bound & 127;
    if (deep.Age != HashAge || deep.Depth < depth ||
        (deep.Depth == depth && boundType < oldBoundType)) {
        ++Stats.HashStored;
        if (deep.Age == HashAge) ++Stats.HashOverwritten;
        WriteEntry(HashTable[first + 1], deep, key, stored, from, to, promotion, bound, depth);
    }

    if (boundType == HashExact)
        ++Stats.StoredExact;
    else if (boundType == HashLower)
        ++Stats.StoredLower;
    else
        ++Stats.StoredUpper;
}

bool HashEntryValid(const HashEntry& entry) { return entry.Age >= HashAge - 2; }

bool StoredMove(HashKey key, bool recentOnly, Move& move) {
    if (HashSlots <= 0) return false;
    const std::int64_t first = 2 * HashBucket(key);
    for (std::int64_t i = first; i <= first + 1; ++i) {
        const HashEntry entry = LoadEntry(HashTable[i]);
        if (!SameKey(entry, key) || entry.From == NoMoveSquare) continue;
        if (recentOnly && !HashEntryValid(entry)) continue;
        move = Move{};
        move.From = entry.From;
        move.To = entry.To;
        move.Promotion = entry.Promotion;
        return true;
    }
    return false;
}

int HashFullPerMille() {
    // The share of a sample at the start of the table, as GUIs expect it: cheap enough for every
    // thinking line, and exact for tables of up to 1000 entries.
    const std::int64_t sample =
        std::min<std::int64_t>(1000, static_cast<std::int64_t>(HashTable.size()));
    if (sample == 0) return 0;
    std::int64_t filled = 0;
    for (std::int64_t i = 0; i < sample; ++i) {
        const HashEntry entry = LoadEntry(HashTable[i]);
        if (entry.Age == HashAge && !IsEmpty(entry)) ++filled;
    }
    return static_cast<int>(filled * 1000 / sample);
}
