/*
 * Maps 64-bit pair keys to ints in one flat table whose size is a power of two, so mask_ can wrap
 * a probe. Insert keeps at least half the entries free, which lets a probe for an absent key end
 * at an empty entry. The all-ones key marks such an entry and cannot be stored.
 */
#include "platform/physics/PairIndex.h"

namespace platform::physics_detail {

size_t PairIndex::Slot(uint64_t key) const {
    // Bits 32 and up of the product depend on both halves of the key; masking the raw key would
    // use its low half alone.
    uint64_t h = key * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 32) & mask_;
}

int PairIndex::Find(uint64_t key) const {
    if (table_.empty()) return -1;
    for (size_t i = Slot(key);; i = (i + 1) & mask_) {
        const Entry& e = table_[i];
        if (e.key == key) return e.value;
        if (e.key == kEmpty) return -1;
    }
}

void PairIndex::Grow() {
    std::vector<Entry> old;
    old.swap(table_);
    table_.assign(old.empty() ? 1024 : old.size() * 2, Entry{});
    mask_ = table_.size() - 1;
    count_ = 0;
    for (const Entry& e : old)
        if (e.key != kEmpty) Insert(e.key, e.value);
}

void PairIndex::Insert(uint64_t key, int value) {
    if ((count_ + 1) * 2 > table_.size()) Grow();
    size_t i = Slot(key);
    while (table_[i].key != kEmpty && table_[i].key != key) i = (i + 1) & mask_;
    if (table_[i].key == kEmpty) ++count_;
    table_[i] = {key, value};
}

void PairIndex::Set(uint64_t key, int value) {
    for (size_t i = Slot(key);; i = (i + 1) & mask_) {
        if (table_[i].key == key) {
            table_[i].value = value;
            return;
        }
        if (table_[i].key == kEmpty) return;
    }
}

void PairIndex::Erase(uint64_t key) {
    if (table_.empty()) return;
    size_t i = Slot(key);
    while (table_[i].key != key) {
        if (table_[i].key == kEmpty) return;
        i = (i + 1) & mask_;
    }
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    for (size_t j = (i + 1) & mask_;; j = (j + 1) & mask_) {
        if (table_[j].key == kEmpty) break;
        size_t home = Slot(table_[j].key);
        // An entry stays when its home lies cyclically after gap i and up to j, since its probe
        // never crosses the gap. With i = 5 and j = 7, home 6 stays and home 4 moves to 5.
        bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (between) continue;
        table_[i] = table_[j];
        i = j;
    }
    table_[i] = Entry{};
    --count_;
}

void PairIndex::Clear() {
    for (Entry& e : table_) e = Entry{};
    count_ = 0;
}

}  // namespace platform::physics_detail
