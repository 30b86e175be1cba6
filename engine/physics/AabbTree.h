#pragma once
// The broad phase: a dynamic bounding-volume tree of fattened boxes. A leaf is re-inserted only
// when its object leaves its fat box, so resting and slow colliders cost nothing to keep, and
// queries and ray casts visit O(log n) nodes.
#include <cstdint>
#include <vector>

#include "engine/physics/Aabb.h"

namespace engine {

class AabbTree {
public:
    static constexpr int NONE = -1;
    // How far a leaf's box reaches beyond its collider, in world units.
    static constexpr float MARGIN = 0.25f;
    // How many steps' worth of motion a moved leaf's box reaches ahead.
    static constexpr float LOOKAHEAD = 4;

    // A new leaf carrying `userData`; returns its id.
    int Insert(const Aabb& tight, int userData);
    void Remove(int leaf);
    // Follows a collider that moved by `displacement` or changed; true when the leaf was
    // re-inserted. The new fat box reaches ahead along the displacement, so a collider moving at a
    // steady pace is re-inserted only every few steps.
    bool Move(int leaf, const Aabb& tight, Vector3 displacement);
    void SetUserData(int leaf, int userData) {
        nodes_[size_t(leaf)].userData = userData;
        ++version_;
    }
    const Aabb& FatBox(int leaf) const { return nodes_[size_t(leaf)].box; }
    int height() const { return root_ == NONE ? 0 : nodes_[size_t(root_)].height; }
    // Moves whenever a leaf is added, removed, given a new fat box or new user data: what a query
    // found can be kept until then.
    uint64_t version() const { return version_; }

    // Calls visit(userData) for every leaf whose fat box overlaps `box`. The visitor must not
    // change the tree.
    template <class F>
    void Query(const Aabb& box, F&& visit) {
        if (root_ == NONE)
            return;
        // Depth first, the stack in stack_'s storage as a plain array (a tree of height h needs
        // h + 1 entries), so the walk keeps its place in registers.
        if (stack_.size() < size_t(nodes_[size_t(root_)].height) + 2)
            stack_.resize(size_t(nodes_[size_t(root_)].height) + 2);
        int* stack = stack_.data();
        size_t top = 0;
        stack[top++] = root_;
        while (top > 0) {
            const Node& n = nodes_[size_t(stack[--top])];
            if (!n.box.Overlaps(box))
                continue;
            if (n.IsLeaf()) {
                visit(n.userData);
                continue;
            }
            if (top + 2 > stack_.size()) {
                stack_.resize(stack_.size() * 2);
                stack = stack_.data();
            }
            stack[top++] = n.child1;
            stack[top++] = n.child2;
        }
    }

    // Calls clip(userData, maxDistance) for leaves whose fat box the ray meets within maxDistance;
    // clip returns the distance to search up to from then on (the nearest hit so far).
    template <class F>
    void RayCast(Vector3 origin, Vector3 dir, float maxDistance, F&& clip) {
        if (root_ == NONE)
            return;
        stack_.clear();
        stack_.push_back(root_);
        while (!stack_.empty()) {
            const Node& n = nodes_[size_t(stack_.back())];
            stack_.pop_back();
            if (!n.box.RayHits(origin, dir, maxDistance))
                continue;
            if (n.IsLeaf()) {
                maxDistance = clip(n.userData, maxDistance);
            } else {
                stack_.push_back(n.child1);
                stack_.push_back(n.child2);
            }
        }
    }

private:
    struct Node {
        Aabb box;
        int parent = NONE;  // the next free node while on the free list
        int child1 = NONE, child2 = NONE;
        int height = 0;  // leaves 0; -1 while free
        int userData = -1;
        bool IsLeaf() const { return child1 == NONE; }
    };

    int Allocate();
    void Free(int node);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    int Balance(int a);
    void Refit(int node);

    std::vector<Node> nodes_;
    int root_ = NONE;
    int free_ = NONE;
    std::vector<int> stack_;
    uint64_t version_ = 0;
};

}  // namespace engine
