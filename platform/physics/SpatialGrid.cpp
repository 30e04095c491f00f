#include "platform/physics/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace platform::physics_detail {

namespace {

int CellOf(float v) {
    float c = std::floor(v / SpatialGrid::kCellSize);
    // A body flung to infinity and back is NaN; it gets a cell of its own rather than an
    // undefined one.
    if (std::isnan(c)) return 0;
    return static_cast<int>(std::clamp(c, -1e9f, 1e9f));
}
}  // namespace

CellRange SpatialGrid::RangeOf(const Aabb& b) {
    return {CellOf(b.min.x), CellOf(b.min.z), CellOf(b.max.x), CellOf(b.max.z)};
}

SpatialGrid::Cell* SpatialGrid::Find(int x, int z) {
    if (keys_.empty()) return nullptr;
    uint64_t key = Key(x, z);
    for (size_t i = Hash(key) & mask_;; i = (i + 1) & mask_) {
        if (index_[i] < 0) return nullptr;  // every key is a valid cell, so emptiness lives in index_
        if (keys_[i] == key) return &cells_[static_cast<size_t>(index_[i])];
    }
}

void SpatialGrid::Grow() {
    size_t size = keys_.empty() ? 4096 : keys_.size() * 2;
    keys_.assign(size, 0);
    index_.assign(size, -1);
    mask_ = size - 1;
    for (size_t c = 0; c < cells_.size(); ++c) {
        uint64_t key = Key(cells_[c].x, cells_[c].z);
        size_t i = Hash(key) & mask_;
        while (index_[i] >= 0) i = (i + 1) & mask_;
        keys_[i] = key;
        index_[i] = static_cast<int>(c);
    }
}

// Cells are never dropped: a battlefield uses the same few thousand over and over.
SpatialGrid::Cell& SpatialGrid::Get(int x, int z) {
    if (Cell* c = Find(x, z)) return *c;
    if ((cells_.size() + 1) * 2 > keys_.size()) Grow();
    uint64_t key = Key(x, z);
    size_t i = Hash(key) & mask_;
    while (index_[i] >= 0) i = (i + 1) & mask_;
    keys_[i] = key;
    index_[i] = static_cast<int>(cells_.size());
    if (cells_.capacity() == 0) cells_.reserve(4096);
    cells_.push_back(Cell{x, z, {}});
    if (extent_.x1 < extent_.x0) {
        extent_ = {x, z, x, z};
    } else {
        extent_ = {std::min(extent_.x0, x), std::min(extent_.z0, z), std::max(extent_.x1, x), std::max(extent_.z1, z)};
    }
    return cells_.back();
}

// Crowds form late in a battle (at a road's head, where the fallen start again), so the room for
// them is made as colliders are filed: a cell crowded enough to need the heap holds more than
// half its inline room, which bounds how many can be crowded at once.
void SpatialGrid::MakeSpares(size_t atLeast) {
    using List = SmallList<Entry, kCellInline>;
    size_t want = std::min(std::max<size_t>(atLeast, 8), List::kKeptSpares);
    if (spares_.capacity() < List::kKeptSpares) spares_.reserve(List::kKeptSpares);
    while (spares_.size() < want) {
        spares_.emplace_back();
        spares_.back().reserve(8 * kCellInline);
    }
}

void SpatialGrid::RemoveFrom(int x, int z, uint32_t item) {
    Cell* c = Find(x, z);
    if (!c) return;
    auto& list = c->entries;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == item) {
            list[i] = list.back();
            bool spilled = list.spilled();
            list.pop_back(spares_);
            if (spilled && !list.spilled()) --crowded_;
            return;
        }
}

size_t SpatialGrid::EntryCount() const {
    size_t n = large_.size();
    for (const Cell& c : cells_) n += c.entries.size();
    return n;
}

void SpatialGrid::Insert(uint32_t item, const CellRange& r) {
    if (item >= stamps_.size()) stamps_.resize(item + 1, 0);
    ++count_;
    if (count_ % 64 == 0) MakeSpares(count_ / 4 - std::min(count_ / 4, crowded_));
    if (IsLarge(r)) {
        large_.push_back(item);
        return;
    }
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z) AddTo(x, z, item);
}

void SpatialGrid::Remove(uint32_t item, const CellRange& r) {
    --count_;
    if (IsLarge(r)) {
        std::erase(large_, item);
        return;
    }
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z) RemoveFrom(x, z, item);
}

void SpatialGrid::Move(uint32_t item, const CellRange& from, const CellRange& to) {
    if (IsLarge(from) || IsLarge(to)) {
        Remove(item, from);
        Insert(item, to);
        return;
    }
    // Only the cells that differ change.
    for (int x = from.x0; x <= from.x1; ++x)
        for (int z = from.z0; z <= from.z1; ++z)
            if (x < to.x0 || x > to.x1 || z < to.z0 || z > to.z1) RemoveFrom(x, z, item);
    for (int x = to.x0; x <= to.x1; ++x)
        for (int z = to.z0; z <= to.z1; ++z)
            if (x < from.x0 || x > from.x1 || z < from.z0 || z > from.z1) AddTo(x, z, item);
}

void SpatialGrid::NextStamp() {
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 1;
    }
}

}  // namespace platform::physics_detail
