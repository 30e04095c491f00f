#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::physics_detail {

// Finds a pair of collider slots in the pair list: open addressing with linear probing, so lookups
// in the step touch one or two cache lines and never allocate once the table is large enough.
class PairIndex {
public:
    static uint64_t Key(uint32_t a, uint32_t b) { return a < b ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a); }

    // The stored value for `key`, or -1.
    int Find(uint64_t key) const;
    void Insert(uint64_t key, int value);
    void Set(uint64_t key, int value);
    void Erase(uint64_t key);
    void Clear();
    size_t size() const { return count_; }

private:
    struct Entry {
        uint64_t key = kEmpty;
        int value = -1;
    };
    static constexpr uint64_t kEmpty = ~uint64_t(0);
    size_t Slot(uint64_t key) const;
    void Grow();

    std::vector<Entry> table_;
    size_t count_ = 0, mask_ = 0;
};

}  // namespace platform::physics_detail
