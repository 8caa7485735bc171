#pragma once
// A fixed-size table of plain entries whose all-zero bytes mean "empty", in memory the system
// hands out already zeroed. A large table then costs nothing when it is made or emptied: the
// system backs its pages, zero-filled, only as the search first writes them, so a table of
// gigabytes is ready at once and the engine answers the GUI at once. (Filling the table with an
// empty marker of its own would touch every page before the first search, and cost seconds.)

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template <typename Entry>
class ZeroedTable {
    static_assert(std::is_trivially_copyable_v<Entry> && std::is_trivially_destructible_v<Entry>,
                  "the entries are made and emptied as raw zero bytes");

public:
    ZeroedTable() = default;
    // `count` empty entries; std::bad_alloc when the memory is not there.
    explicit ZeroedTable(std::size_t count) {
        if (count == 0) return;
        entries_ = static_cast<Entry*>(std::calloc(count, sizeof(Entry)));
        if (entries_ == nullptr) throw std::bad_alloc();
        size_ = count;
    }
    ~ZeroedTable() { std::free(entries_); }
    ZeroedTable(const ZeroedTable&) = delete;
    ZeroedTable& operator=(const ZeroedTable&) = delete;
    ZeroedTable(ZeroedTable&& other) noexcept
        : entries_(std::exchange(other.entries_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    ZeroedTable& operator=(ZeroedTable&& other) noexcept {
        if (this != &other) {
            std::free(entries_);
            entries_ = std::exchange(other.entries_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }

    // Every entry empty again. Fresh zeroed memory replaces the old (for a large table the
    // system gives it back untouched, so nothing is written now); should the system have none
    // to spare at this moment, the old memory is zeroed in place instead.
    void Clear() {
        if (entries_ == nullptr) return;
        void* fresh = std::calloc(size_, sizeof(Entry));
        if (fresh == nullptr) {
            std::memset(static_cast<void*>(entries_), 0, size_ * sizeof(Entry));
            return;
        }
        std::free(entries_);
        entries_ = static_cast<Entry*>(fresh);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Entry* data() { return entries_; }
    const Entry* data() const { return entries_; }
    Entry& operator[](std::size_t i) { return entries_[i]; }
    const Entry& operator[](std::size_t i) const { return entries_[i]; }
    Entry& front() { return entries_[0]; }
    Entry& back() { return entries_[size_ - 1]; }
    Entry* begin() { return entries_; }
    Entry* end() { return entries_ + size_; }
    const Entry* begin() const { return entries_; }
    const Entry* end() const { return entries_ + size_; }

private:
    Entry* entries_ = nullptr;
    std::size_t size_ = 0;
};
