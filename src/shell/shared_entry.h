#pragma once
// A table entry of two eight-byte words that several search threads read and write without a
// lock (the transposition table, the pawn hash). Each word moves whole (relaxed atomic loads and
// stores), and the first word, the key, is stored XORed with the second, the data: an entry torn
// by two threads storing at once then yields a key that matches nothing, and is a miss.

#include <cstdint>
#include <cstring>

using SharedEntryWord = std::uint64_t __attribute__((may_alias));

// The entry in `slot`, its key word restored.
template <class Entry>
inline Entry LoadSharedEntry(const Entry& slot) {
    static_assert(sizeof(Entry) == 2 * sizeof(SharedEntryWord) && alignof(Entry) >= 8);
    const SharedEntryWord* words = reinterpret_cast<const SharedEntryWord*>(&slot);
    std::uint64_t plain[2];
    plain[1] = __atomic_load_n(&words[1], __ATOMIC_RELAXED);
    plain[0] = __atomic_load_n(&words[0], __ATOMIC_RELAXED) ^ plain[1];
    Entry entry;
    std::memcpy(&entry, plain, sizeof entry);
    return entry;
}

// Stores `entry` in `slot`, the key word XORed with the data word.
template <class Entry>
inline void StoreSharedEntry(Entry& slot, const Entry& entry) {
    static_assert(sizeof(Entry) == 2 * sizeof(SharedEntryWord) && alignof(Entry) >= 8);
    std::uint64_t plain[2];
    std::memcpy(plain, &entry, sizeof entry);
    SharedEntryWord* words = reinterpret_cast<SharedEntryWord*>(&slot);
    __atomic_store_n(&words[1], plain[1], __ATOMIC_RELAXED);
    __atomic_store_n(&words[0], plain[0] ^ plain[1], __ATOMIC_RELAXED);
}
