#include "eval/eval_cache.h"

#include <array>

// ---- Constants -------------------------------------------------------------------------------

namespace {

// 64K entries (1 MB): enough for the positions a search revisits while they are still close,
// small enough to stay mostly in the processor's caches.
constexpr std::size_t EvalCacheSize = std::size_t{1} << 16;

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

// One cached evaluation; sixteen bytes, so four share a cache line and none straddles two.
struct EvalCacheEntry {
    HashKey Key;
    std::int32_t Positional;
    std::int8_t WhiteQueens;
    std::int8_t BlackQueens;
    std::uint16_t Generation;  // 0: empty
};
static_assert(sizeof(EvalCacheEntry) == 16);

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

thread_local std::uint64_t EvalCacheHits = 0;

namespace {

thread_local std::array<EvalCacheEntry, EvalCacheSize> EvalCacheTable{};
thread_local std::uint16_t Generation = 1;

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

inline EvalCacheEntry& SlotOf(HashKey key) { return EvalCacheTable[key & (EvalCacheSize - 1)]; }

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

HashKey EvalCacheKey(int ply) {
    // Whether each side has castled and how many of its minor pieces' home squares were
    // touched: 100 states, spread over the key's bits by an odd multiplier.
    int state = CastleDone[0] + 2 * CastleDone[1];
    for (Square square : {B1, C1, F1, G1}) {
        state += 4 * (TouchCount[square] > 0);
        state += 24 * (TouchCount[square + (A8 - A1)] > 0);
    }
    return Key[ply] ^ (static_cast<HashKey>(state + 1) * 0x9E3779B97F4A7C15ULL);
}

bool ProbeEvalCache(HashKey key, CachedEvaluation& found) {
    const EvalCacheEntry& entry = SlotOf(key);
    if (entry.Key != key || entry.Generation != Generation) return false;
    found.Positional = entry.Positional;
    found.Queens = {entry.WhiteQueens, entry.BlackQueens};
    ++EvalCacheHits;
    return true;
}

void PrefetchEvalCache(HashKey key) { __builtin_prefetch(&SlotOf(key)); }

void StoreEvalCache(HashKey key, int positional, const std::array<int, 2>& queens) {
    EvalCacheEntry& entry = SlotOf(key);
    entry.Key = key;
    entry.Positional = positional;
    entry.WhiteQueens = static_cast<std::int8_t>(queens[0]);
    entry.BlackQueens = static_cast<std::int8_t>(queens[1]);
    entry.Generation = Generation;
}

void ClearEvalCache() {
    if (++Generation != 0) return;
    EvalCacheTable.fill(EvalCacheEntry{});
    Generation = 1;
}
