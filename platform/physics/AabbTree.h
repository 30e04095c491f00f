#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/ShapeGeometry.h"

namespace platform::physics_detail {

// A balanced tree of enlarged boxes, one leaf per collider. A moving collider is re-inserted only
// when it leaves its enlarged box.
class AabbTree {
public:
    int Insert(const Aabb& box, uint32_t item);
    void Remove(int leaf);
    void Move(int leaf, const Aabb& box);
    const Aabb& Box(int leaf) const { return nodes_[static_cast<size_t>(leaf)].box; }
    int leafCount() const { return leaves_; }

    // Calls f(item) for every leaf whose box overlaps `box`.
    template <class F> void Query(const Aabb& box, F&& f) const;
    // Walks leaves whose boxes the segment o + d * t, 0 <= t <= maxT, crosses, nearest first;
    // f(item, maxT) returns the new reach (smaller after a hit), so later branches are cut short.
    // Returns the final reach.
    template <class F> float RayCast(const Vector3& o, const Vector3& d, float maxT, F&& f) const;

private:
    struct Node {
        Aabb box;
        int parent = -1, child1 = -1, child2 = -1, height = 0;
        uint32_t item = 0;
        bool IsLeaf() const { return child1 < 0; }
    };
    static constexpr int kStack = 256;

    int Allocate();
    void Free(int n);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    void Refit(int n);
    int Balance(int a);
    int Rotate(int a, int b, int c);
    Node& N(int i) { return nodes_[static_cast<size_t>(i)]; }
    const Node& N(int i) const { return nodes_[static_cast<size_t>(i)]; }

    std::vector<Node> nodes_;
    int root_ = -1, freeList_ = -1, leaves_ = 0;
};

template <class F> void AabbTree::Query(const Aabb& box, F&& f) const {
    if (root_ < 0) return;
    int stack[kStack];
    int top = 0;
    stack[top++] = root_;
    while (top > 0) {
        const Node& n = N(stack[--top]);
        if (!n.box.Overlaps(box)) continue;
        if (n.IsLeaf()) {
            f(n.item);
        } else if (top + 2 <= kStack) {
            stack[top++] = n.child1;
            stack[top++] = n.child2;
        }
    }
}

namespace tree_detail {
// Entry distance of the segment into a box, or a negative value when it misses.
inline float SlabEntry(const Aabb& b, const Vector3& o, const Vector3& inv, float maxT) {
    float t1 = (b.min.x - o.x) * inv.x, t2 = (b.max.x - o.x) * inv.x;
    float lo = Min(t1, t2), hi = Max(t1, t2);
    t1 = (b.min.y - o.y) * inv.y;
    t2 = (b.max.y - o.y) * inv.y;
    lo = Max(lo, Min(t1, t2));
    hi = Min(hi, Max(t1, t2));
    t1 = (b.min.z - o.z) * inv.z;
    t2 = (b.max.z - o.z) * inv.z;
    lo = Max(lo, Min(t1, t2));
    hi = Min(hi, Max(t1, t2));
    lo = Max(lo, 0.0f);
    return (lo <= hi && lo <= maxT) ? lo : -1.0f;
}
}  // namespace tree_detail

template <class F> float AabbTree::RayCast(const Vector3& o, const Vector3& d, float maxT, F&& f) const {
    if (root_ < 0) return maxT;
    // Infinite reciprocals for axis-parallel rays are what the slab test wants; NaNs are avoided
    // by nudging exact zeros.
    auto recip = [](float v) { return 1.0f / (v == 0.0f ? 1e-30f : v); };
    Vector3 inv{recip(d.x), recip(d.y), recip(d.z)};
    int stack[kStack];
    float entry[kStack];
    int top = 0;
    float t0 = tree_detail::SlabEntry(N(root_).box, o, inv, maxT);
    if (t0 < 0) return maxT;
    stack[top] = root_;
    entry[top++] = t0;
    while (top > 0) {
        --top;
        if (entry[top] > maxT) continue;
        const Node& n = N(stack[top]);
        if (n.IsLeaf()) {
            maxT = f(n.item, maxT);
            continue;
        }
        float e1 = tree_detail::SlabEntry(N(n.child1).box, o, inv, maxT);
        float e2 = tree_detail::SlabEntry(N(n.child2).box, o, inv, maxT);
        int c1 = n.child1, c2 = n.child2;
        if (e1 >= 0 && e2 >= 0 && e2 > e1) {   // nearer child on top of the stack
            std::swap(e1, e2);
            std::swap(c1, c2);
        }
        if (e1 >= 0 && top < kStack) stack[top] = c1, entry[top++] = e1;
        if (e2 >= 0 && top < kStack) stack[top] = c2, entry[top++] = e2;
    }
    return maxT;
}

}  // namespace platform::physics_detail
