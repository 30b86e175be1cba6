#include "engine/physics/AabbTree.h"

#include <algorithm>

namespace engine {

int AabbTree::Allocate() {
    if (free_ == NONE) {
        nodes_.emplace_back();
        return int(nodes_.size() - 1);
    }
    int id = free_;
    free_ = nodes_[size_t(id)].parent;
    nodes_[size_t(id)] = Node{};
    return id;
}

void AabbTree::Free(int node) {
    Node& n = nodes_[size_t(node)];
    n.parent = free_;
    n.height = -1;
    free_ = node;
}

int AabbTree::Insert(const Aabb& tight, int userData) {
    int leaf = Allocate();
    Node& n = nodes_[size_t(leaf)];
    n.box = tight.Expanded(MARGIN);
    n.userData = userData;
    InsertLeaf(leaf);
    ++version_;
    return leaf;
}

void AabbTree::Remove(int leaf) {
    RemoveLeaf(leaf);
    Free(leaf);
    ++version_;
}

bool AabbTree::Move(int leaf, const Aabb& tight, Vector3 displacement) {
    Aabb fat = tight.Expanded(MARGIN);
    Vector3 ahead = displacement * LOOKAHEAD;
    (ahead.x < 0 ? fat.min.x : fat.max.x) += ahead.x;
    (ahead.y < 0 ? fat.min.y : fat.max.y) += ahead.y;
    (ahead.z < 0 ? fat.min.z : fat.max.z) += ahead.z;
    const Aabb& current = nodes_[size_t(leaf)].box;
    // Kept unless the collider left it, or it has grown far larger than needed (a collider that
    // shrank or stopped), which would keep reporting candidates far away.
    if (current.Contains(tight) && fat.Expanded(4 * MARGIN).Contains(current))
        return false;
    RemoveLeaf(leaf);
    nodes_[size_t(leaf)].box = fat;
    InsertLeaf(leaf);
    ++version_;
    return true;
}

void AabbTree::Refit(int node) {
    Node& n = nodes_[size_t(node)];
    const Node& c1 = nodes_[size_t(n.child1)];
    const Node& c2 = nodes_[size_t(n.child2)];
    n.height = 1 + std::max(c1.height, c2.height);
    n.box = Aabb::Union(c1.box, c2.box);
}

void AabbTree::InsertLeaf(int leaf) {
    if (root_ == NONE) {
        root_ = leaf;
        nodes_[size_t(leaf)].parent = NONE;
        return;
    }
    // Walk down to the sibling that adds the least surface area.
    const Aabb box = nodes_[size_t(leaf)].box;
    int index = root_;
    while (!nodes_[size_t(index)].IsLeaf()) {
        const Node& n = nodes_[size_t(index)];
        float area = n.box.HalfArea();
        float combined = Aabb::Union(n.box, box).HalfArea();
        float cost = 2 * combined;
        float inherited = 2 * (combined - area);
        auto descendCost = [&](int child) {
            const Node& c = nodes_[size_t(child)];
            float grown = Aabb::Union(box, c.box).HalfArea();
            return (c.IsLeaf() ? grown : grown - c.box.HalfArea()) + inherited;
        };
        float cost1 = descendCost(n.child1), cost2 = descendCost(n.child2);
        if (cost < cost1 && cost < cost2)
            break;
        index = cost1 < cost2 ? n.child1 : n.child2;
    }
    int sibling = index;
    int oldParent = nodes_[size_t(sibling)].parent;
    int parent = Allocate();  // may move nodes_: no references held across this
    Node& p = nodes_[size_t(parent)];
    p.parent = oldParent;
    p.child1 = sibling;
    p.child2 = leaf;
    nodes_[size_t(sibling)].parent = parent;
    nodes_[size_t(leaf)].parent = parent;
    if (oldParent == NONE) {
        root_ = parent;
    } else {
        Node& op = nodes_[size_t(oldParent)];
        (op.child1 == sibling ? op.child1 : op.child2) = parent;
    }
    for (int i = parent; i != NONE; i = nodes_[size_t(i)].parent) {
        i = Balance(i);
        Refit(i);
    }
}

void AabbTree::RemoveLeaf(int leaf) {
    if (leaf == root_) {
        root_ = NONE;
        return;
    }
    int parent = nodes_[size_t(leaf)].parent;
    const Node& p = nodes_[size_t(parent)];
    int grand = p.parent;
    int sibling = p.child1 == leaf ? p.child2 : p.child1;
    Free(parent);
    nodes_[size_t(sibling)].parent = grand;
    if (grand == NONE) {
        root_ = sibling;
        return;
    }
    Node& g = nodes_[size_t(grand)];
    (g.child1 == parent ? g.child1 : g.child2) = sibling;
    for (int i = grand; i != NONE; i = nodes_[size_t(i)].parent) {
        i = Balance(i);
        Refit(i);
    }
}

// Rotates the taller child of `a` up when the children's heights differ by more than one; returns
// the node that now stands where `a` stood.
int AabbTree::Balance(int ia) {
    Node& a = nodes_[size_t(ia)];
    if (a.IsLeaf() || a.height < 2)
        return ia;
    int ib = a.child1, ic = a.child2;
    int balance = nodes_[size_t(ic)].height - nodes_[size_t(ib)].height;
    if (balance >= -1 && balance <= 1)
        return ia;

    // `up` is the taller child, `keep` the other; `up`'s children are f and g.
    const bool rightTaller = balance > 1;
    int iup = rightTaller ? ic : ib;
    Node& up = nodes_[size_t(iup)];
    int f = up.child1, g = up.child2;
    up.child1 = ia;
    up.parent = a.parent;
    a.parent = iup;
    if (up.parent == NONE) {
        root_ = iup;
    } else {
        Node& pp = nodes_[size_t(up.parent)];
        (pp.child1 == ia ? pp.child1 : pp.child2) = iup;
    }
    // The taller grandchild stays with `up`, the shorter one moves under `a`.
    bool fTaller = nodes_[size_t(f)].height > nodes_[size_t(g)].height;
    int stay = fTaller ? f : g, move = fTaller ? g : f;
    up.child2 = stay;
    (rightTaller ? a.child2 : a.child1) = move;
    nodes_[size_t(move)].parent = ia;
    Refit(ia);
    Refit(iup);
    return iup;
}

}  // namespace engine
