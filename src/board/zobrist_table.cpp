// The constant Zobrist table. Opening books store positions by key, so these values must never
// change: the first six entries and the white king on e1 are fixed numbers, and every other
// entry comes from a fixed-seed generator evaluated by the compiler, identical in every build.

#include <array>

#include "board/position.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

// SplitMix64: a small generator with good bit mixing; the top bit is cleared so every key stays
// a non-negative 63-bit number.
constexpr HashKey NextRandom(HashKey& state) {
    state += 0x9E3779B97F4A7C15ULL;
    HashKey z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return (z ^ (z >> 31)) & 0x7FFFFFFFFFFFFFFFULL;
}

constexpr int WhiteKingOnE1 = 22 + 13 * 4 + (King + 6);

constexpr std::array<HashKey, ZobristEntries> MakeZobristTable() {
    std::array<HashKey, ZobristEntries> table{};
    HashKey state = 0x5241564E4D4F4F52ULL;
    for (auto& entry : table) entry = NextRandom(state);
    table[0] = 0x60256763F5F5A517ULL;
    table[1] = 0x18B60CBC642F6A6DULL;
    table[2] = 0x1DF17F608FC3DDD1ULL;
    table[3] = 0x5B96B923D95E03D8ULL;
    table[4] = 0x40820272489BDABCULL;
    table[5] = 0x6B4A78834C66334DULL;
    table[WhiteKingOnE1] = 0x4A1F17ED39849027ULL;
    return table;
}

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

constexpr std::array<HashKey, ZobristEntries> ZobristTable = MakeZobristTable();
