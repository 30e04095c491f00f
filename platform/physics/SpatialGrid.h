#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/physics/ShapeGeometry.h"
#include "platform/physics/SmallList.h"

namespace platform::physics_detail {

// The cells of the grid a box covers, inclusive.
struct CellRange {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    bool Intersects(const CellRange& o) const { return x0 <= o.x1 && o.x0 <= x1 && z0 <= o.z1 && o.z0 <= z1; }
    bool operator==(const CellRange&) const = default;
    int64_t CellCount() const { return int64_t(x1 - x0 + 1) * int64_t(z1 - z0 + 1); }
};

// Colliders filed under the cells of a flat grid over x and z (the battlefield is wide and low), each
// under every cell its box covers. A short ray looks at one or two cells; a moving collider touches
// the grid only when it crosses into another cell. Colliders that cover very many cells (terrain)
// stay in one list that every query looks at. The world keeps one grid per layer, so a query never
// reads the entries of layers outside its mask.
class SpatialGrid {
public:
    static constexpr float kCellSize = 4.0f;
    static constexpr int64_t kLargeCells = 4096;
    static constexpr size_t kCellInline = 12;

    static CellRange RangeOf(const Aabb& b);
    static bool IsLarge(const CellRange& r) { return r.CellCount() > kLargeCells; }
    void Insert(uint32_t item, const CellRange& r);
    void Remove(uint32_t item, const CellRange& r);
    void Move(uint32_t item, const CellRange& from, const CellRange& to);
    bool empty() const { return count_ == 0; }
    // Entries over all cells, each item counted once per cell it is filed under; for the tests.
    size_t EntryCount() const;

    // Calls f(item) once for every item filed under the range (and every large item).
    template <class F>
    void Query(const CellRange& r, F&& f);
    // The same for the cells of `r` outside `before` (and every large item).
    template <class F>
    void QueryEntered(const CellRange& r, const CellRange& before, F&& f);
    // Walks the cells the segment o + d * t, 0 <= t <= maxT, crosses, nearest first; f(item, maxT)
    // returns the new reach (smaller after a hit). Returns the final reach.
    template <class F>
    float RayCast(const Vector3& o, const Vector3& d, float maxT, F&& f);

private:
    using Entry = uint32_t;
    struct Cell {
        int x = 0, z = 0;
        SmallList<Entry, kCellInline> entries;
    };
    static uint64_t Key(int x, int z) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(z); }
    static size_t Hash(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 29); }
    Cell* Find(int x, int z);
    Cell& Get(int x, int z);
    void Grow();
    void AddTo(int x, int z, Entry e) {
        SmallList<Entry, kCellInline>& list = Get(x, z).entries;
        if (list.full()) {
            if (spares_.empty()) MakeSpares(2 * crowded_);
            ++crowded_;
        }
        list.push_back(e, spares_);
    }
    void MakeSpares(size_t atLeast);
    void RemoveFrom(int x, int z, uint32_t item);
    void NextStamp();
    bool Fresh(uint32_t item) {
        if (stamps_[item] == stamp_) return false;
        stamps_[item] = stamp_;
        return true;
    }
    template <class F>
    void VisitCell(Cell* c, F&& f) {
        if (!c) return;
        for (Entry e : c->entries)
            if (Fresh(e)) f(e);
    }

    std::vector<uint64_t> keys_;  // open addressing: cell key -> index into cells_
    std::vector<int> index_;
    size_t mask_ = 0;
    std::vector<Cell> cells_;
    std::vector<Entry> large_;
    SmallList<Entry, kCellInline>::Spares spares_;
    size_t crowded_ = 0;            // cells whose entries are on the heap
    std::vector<uint32_t> stamps_;  // by item: the query that last saw it
    uint32_t stamp_ = 0;
    size_t count_ = 0;
    CellRange extent_;  // every cell ever used lies inside
};

template <class F>
void SpatialGrid::Query(const CellRange& r, F&& f) {
    NextStamp();
    for (Entry e : large_)
        if (Fresh(e)) f(e);
    if (IsLarge(r)) {
        for (Cell& c : cells_)
            if (c.x >= r.x0 && c.x <= r.x1 && c.z >= r.z0 && c.z <= r.z1) VisitCell(&c, f);
        return;
    }
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z) VisitCell(Find(x, z), f);
}

template <class F>
void SpatialGrid::QueryEntered(const CellRange& r, const CellRange& before, F&& f) {
    if (IsLarge(r)) {
        Query(r, f);
        return;
    }
    NextStamp();
    for (Entry e : large_)
        if (Fresh(e)) f(e);
    for (int x = r.x0; x <= r.x1; ++x) {
        bool columnBefore = x >= before.x0 && x <= before.x1;
        for (int z = r.z0; z <= r.z1; ++z)
            if (!columnBefore || z < before.z0 || z > before.z1) VisitCell(Find(x, z), f);
    }
}

template <class F>
float SpatialGrid::RayCast(const Vector3& o, const Vector3& d, float maxT, F&& f) {
    NextStamp();
    for (Entry e : large_)
        if (Fresh(e)) maxT = f(e, maxT);
    if (extent_.x1 < extent_.x0) return maxT;
    // Clip the ray to the used part of the grid.
    const float s = kCellSize;
    float lo = 0, hi = maxT;
    const float bmin[2] = {extent_.x0 * s, extent_.z0 * s}, bmax[2] = {(extent_.x1 + 1) * s, (extent_.z1 + 1) * s};
    const float od[2][2] = {{o.x, d.x}, {o.z, d.z}};
    for (int a = 0; a < 2; ++a) {
        float oa = od[a][0], da = od[a][1];
        if (da == 0) {
            if (oa < bmin[a] || oa > bmax[a]) return maxT;
            continue;
        }
        float t1 = (bmin[a] - oa) / da, t2 = (bmax[a] - oa) / da;
        lo = Max(lo, Min(t1, t2));
        hi = Min(hi, Max(t1, t2));
    }
    if (lo > hi) return maxT;
    float px = o.x + d.x * lo, pz = o.z + d.z * lo;
    int cx = static_cast<int>(std::floor(px / s)), cz = static_cast<int>(std::floor(pz / s));
    cx = cx < extent_.x0 ? extent_.x0 : (cx > extent_.x1 ? extent_.x1 : cx);
    cz = cz < extent_.z0 ? extent_.z0 : (cz > extent_.z1 ? extent_.z1 : cz);
    int stepX = d.x > 0 ? 1 : (d.x < 0 ? -1 : 0), stepZ = d.z > 0 ? 1 : (d.z < 0 ? -1 : 0);
    float tMaxX = stepX ? ((cx + (stepX > 0)) * s - o.x) / d.x : INFINITY;
    float tMaxZ = stepZ ? ((cz + (stepZ > 0)) * s - o.z) / d.z : INFINITY;
    float tDeltaX = stepX ? s / std::fabs(d.x) : INFINITY, tDeltaZ = stepZ ? s / std::fabs(d.z) : INFINITY;
    int budget = (extent_.x1 - extent_.x0) + (extent_.z1 - extent_.z0) + 3;
    auto visit = [&](uint32_t item) { maxT = f(item, maxT); };
    while (budget-- > 0) {
        VisitCell(Find(cx, cz), visit);
        float next = Min(tMaxX, tMaxZ);
        if (next > maxT || next > hi) break;
        if (tMaxX < tMaxZ) {
            cx += stepX;
            tMaxX += tDeltaX;
        } else {
            cz += stepZ;
            tMaxZ += tDeltaZ;
        }
    }
    return maxT;
}

}  // namespace platform::physics_detail
