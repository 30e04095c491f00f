/*
 * Maintains a binary tree of boxes in which leaves carry items and each inner node's box encloses
 * its two children. Nodes live in one vector and refer to each other by index, with -1 meaning
 * none, and released nodes are chained for reuse. Adding a leaf pairs it with a cheap sibling
 * under a new parent, and removing one splices its parent out. Either change then walks up towards
 * the root, rebalancing and refitting the ancestors so that boxes and heights stay correct.
 */
#include "platform/physics/AabbTree.h"

#include <algorithm>

namespace platform::physics_detail {

int AabbTree::Allocate() {
    if (freeList_ < 0) {
        nodes_.emplace_back();
        return static_cast<int>(nodes_.size()) - 1;
    }
    int n = freeList_;
    // A free node's parent field holds the next free index, so it must be read before the node is
    // reset.
    freeList_ = N(n).parent;
    N(n) = Node{};
    return n;
}

void AabbTree::Free(int n) {
    N(n).parent = freeList_;
    N(n).height = -1;
    freeList_ = n;
}

int AabbTree::Insert(const Aabb& box, uint32_t item) {
    int leaf = Allocate();
    Node& n = N(leaf);
    n.box = box;
    n.item = item;
    InsertLeaf(leaf);
    ++leaves_;
    return leaf;
}

void AabbTree::Remove(int leaf) {
    RemoveLeaf(leaf);
    Free(leaf);
    --leaves_;
}

// The leaf's node is not freed, so its index and item survive the move and callers can keep the
// index.
void AabbTree::Move(int leaf, const Aabb& box) {
    RemoveLeaf(leaf);
    N(leaf).box = box;
    InsertLeaf(leaf);
}

void AabbTree::Refit(int n) {
    Node& node = N(n);
    const Node& a = N(node.child1);
    const Node& b = N(node.child2);
    node.box = Aabb::Union(a.box, b.box);
    node.height = 1 + std::max(a.height, b.height);
}

void AabbTree::InsertLeaf(int leaf) {
    if (root_ < 0) {
        root_ = leaf;
        N(leaf).parent = -1;
        return;
    }
    // Descend towards the sibling that grows the tree's surface the least.
    const Aabb box = N(leaf).box;
    int index = root_;
    while (!N(index).IsLeaf()) {
        const Node& node = N(index);
        float area = node.box.Perimeter();
        float combined = Aabb::Union(node.box, box).Perimeter();
        // With area 10 and combined 12, pairing here costs 24, and going deeper passes on 4
        // because this box must grow either way.
        float cost = 2.0f * combined, inherited = 2.0f * (combined - area);
        auto childCost = [&](int c) {
            Aabb u = Aabb::Union(box, N(c).box);
            // A leaf child would need a new parent of the union's full size, while an inner child
            // is charged only for its growth.
            return N(c).IsLeaf() ? u.Perimeter() + inherited : u.Perimeter() - N(c).box.Perimeter() + inherited;
        };
        float cost1 = childCost(node.child1), cost2 = childCost(node.child2);
        if (cost < cost1 && cost < cost2) break;
        index = cost1 < cost2 ? node.child1 : node.child2;
    }
    int sibling = index;
    int oldParent = N(sibling).parent;
    // Allocation can move the contents of nodes_, so node references taken earlier must not be
    // used after this; indices stay valid.
    int newParent = Allocate();
    N(newParent).parent = oldParent;
    N(newParent).child1 = sibling;
    N(newParent).child2 = leaf;
    N(sibling).parent = newParent;
    N(leaf).parent = newParent;
    if (oldParent >= 0) {
        if (N(oldParent).child1 == sibling)
            N(oldParent).child1 = newParent;
        else
            N(oldParent).child2 = newParent;
    } else {
        root_ = newParent;
    }
    // Going upward means both children are final before Balance compares their heights. Balance
    // may put another node on top, so the walk continues from the index it returns.
    for (int i = newParent; i >= 0; i = N(i).parent) {
        i = Balance(i);
        Refit(i);
    }
}

void AabbTree::RemoveLeaf(int leaf) {
    if (leaf == root_) {
        root_ = -1;
        return;
    }
    int parent = N(leaf).parent;
    int grand = N(parent).parent;
    int sibling = N(parent).child1 == leaf ? N(parent).child2 : N(parent).child1;
    if (grand >= 0) {
        if (N(grand).child1 == parent)
            N(grand).child1 = sibling;
        else
            N(grand).child2 = sibling;
        N(sibling).parent = grand;
        Free(parent);
        for (int i = grand; i >= 0; i = N(i).parent) {
            i = Balance(i);
            Refit(i);
        }
    } else {
        root_ = sibling;
        N(sibling).parent = -1;
        Free(parent);
    }
    N(leaf).parent = -1;
}

// Rotates the taller grandchild up when the two subtrees of `a` differ in height by more than one.
int AabbTree::Balance(int a) {
    Node& A = N(a);
    if (A.IsLeaf() || A.height < 2) return a;
    int b = A.child1, c = A.child2;
    // Child heights 1 and 3 give 2, so c is rotated up; a difference of 1 is accepted.
    int balance = N(c).height - N(b).height;
    if (balance > 1) return Rotate(a, c, b);
    if (balance < -1) return Rotate(a, b, c);
    return a;
}

// `up` is the taller child of `a`, `other` the shorter one; returns the subtree's new root.
int AabbTree::Rotate(int a, int up, int other) {
    (void)other;
    int f = N(up).child1, g = N(up).child2;
    N(up).child1 = a;
    N(up).parent = N(a).parent;
    N(a).parent = up;
    int upParent = N(up).parent;
    if (upParent >= 0) {
        if (N(upParent).child1 == a)
            N(upParent).child1 = up;
        else
            N(upParent).child2 = up;
    } else {
        root_ = up;
    }
    // The taller of f and g stays under `up`; the other replaces `up` under `a`.
    int keep = N(f).height > N(g).height ? f : g;
    int give = keep == f ? g : f;
    N(up).child2 = keep;
    if (N(a).child1 == up)
        N(a).child1 = give;
    else
        N(a).child2 = give;
    N(give).parent = a;
    // Now that a is a child of up, it must be refitted first. With other at height 1 and f and g
    // at 2 and 1, the subtree's height drops from 4 to 3.
    Refit(a);
    Refit(up);
    return up;
}

}  // namespace platform::physics_detail

