// The broad-phase tree against a plain scan of the same boxes, through inserts, moves and removals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "engine/physics/AabbTree.h"

using namespace engine;

namespace {

class AabbTreeScan : public ::testing::Test {
protected:
    float U(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // The half sizes are at least 0.1, so no box is empty or flat.
    Aabb RandomBox() {
        Vector3 c{U(-50, 50), U(-5, 5), U(-50, 50)};
        Vector3 half{U(0.1f, 3), U(0.1f, 3), U(0.1f, 3)};
        return Aabb::Around(c, half);
    }
    // The tree reports leaves in whatever order it visits them, so the result is sorted before it
    // is compared with the scan.
    std::vector<int> Queried(const Aabb& box) {
        std::vector<int> found;
        tree.Query(box, [&](int user) { found.push_back(user); });
        std::sort(found.begin(), found.end());
        return found;
    }
    // Tests the widened boxes, because those are what the tree stores. The tight boxes would miss
    // leaves that the tree rightly reports.
    std::vector<int> Scanned(const Aabb& box) {
        std::vector<int> found;
        for (auto& [user, leaf] : leaves)
            if (tree.FatBox(leaf).Overlaps(box))
                found.push_back(user);
        return found;  // the map keeps them sorted
    }

    // The fixed seed repeats the same sequence, so a failing round number can be found again.
    std::mt19937 rng{12345};
    AabbTree tree;
    std::map<int, int> leaves;  // user data -> leaf
};

TEST_F(AabbTreeScan, QueriesAndRaysFindExactlyTheOverlappingLeaves) {
    int next = 0;
    for (int round = 0; round < 2000; ++round) {
        float roll = U(0, 1);
        // Up to 50 leaves each round inserts. After that about 40 percent insert, 40 percent move
        // and 20 percent remove, so the tree goes on growing slowly while it is stirred.
        if (leaves.size() < 50 || roll < 0.4f) {
            leaves[next] = tree.Insert(RandomBox(), next);
            ++next;
        } else if (roll < 0.8f) {
            // Cutting the product to a whole number gives an index from 0 to size - 1, so the
            // iterator does not reach end().
            auto it = std::next(leaves.begin(), long(U(0, 1) * float(leaves.size() - 1)));
            const Aabb& fat = tree.FatBox(it->second);
            // Mostly small drifts, as moving bodies make; now and then a jump.
            Vector3 shift = roll < 0.7f ? Vector3{U(-0.3f, 0.3f), 0, U(-0.3f, 0.3f)}
                                        : Vector3{U(-40, 40), 0, U(-40, 40)};
            // Takes the margin off the stored box to get a box for the body inside it. This is
            // read before Move, which may change the box that fat refers to.
            Aabb tight = fat.Expanded(-AabbTree::MARGIN);
            tree.Move(it->second, {tight.min + shift, tight.max + shift}, shift);
            // Must hold whether the drift stayed inside the old widened box or the leaf had to be
            // given a new one.
            EXPECT_TRUE(tree.FatBox(it->second).Contains({tight.min + shift, tight.max + shift}));
        } else {
            auto it = std::next(leaves.begin(), long(U(0, 1) * float(leaves.size() - 1)));
            // The leaf goes out of the tree first, while the map entry that holds its number still
            // exists.
            tree.Remove(it->second);
            leaves.erase(it);
        }
        if (round % 50 != 0)
            continue;
        Aabb probe = RandomBox().Expanded(U(0, 5));
        ASSERT_EQ(Queried(probe), Scanned(probe)) << "round " << round;

        Vector3 origin{U(-60, 60), U(-5, 5), U(-60, 60)};
        Vector3 dir = Vector3{U(-1, 1), U(-0.2f, 0.2f), U(-1, 1)}.Normalized();
        float reach = U(10, 120);
        std::vector<int> hit;
        // The value returned is how far the ray still has to reach. Giving back best unchanged
        // keeps the full reach, so every leaf hit is reported and not just those up to the
        // nearest.
        tree.RayCast(origin, dir, reach, [&](int user, float best) {
            hit.push_back(user);
            return best;
        });
        std::sort(hit.begin(), hit.end());
        std::vector<int> scan;
        for (auto& [user, leaf] : leaves)
            if (tree.FatBox(leaf).RayHits(origin, dir, reach))
                scan.push_back(user);
        ASSERT_EQ(hit, scan) << "round " << round;
    }
    // Balanced: well within a few times the height of a perfect tree.
    EXPECT_LE(tree.height(), 4 * int(std::log2(double(leaves.size())) + 1));
}

TEST_F(AabbTreeScan, StaysShallowWhenBoxesArriveInOrder) {
    // A row of parking bays made left to right: without rotations this is a list.
    for (int i = 0; i < 1024; ++i)
        tree.Insert(Aabb::Around({float(i) * 3, 0, 0}, {1, 1, 1}), i);
    // A perfect tree over 1024 leaves has height 10, so this allows twice that, while a list would
    // be about a thousand deep.
    EXPECT_LE(tree.height(), 20);
    std::vector<int> found;
    // Box 100 spans x from 299 to 301 and the probe 299.5 to 300.5. The neighbours end at 298 and
    // begin at 302, so a single answer holds only while the tree's margin is below 1.5.
    tree.Query(Aabb::Around({300, 0, 0}, {0.5f, 0.5f, 0.5f}),
               [&](int user) { found.push_back(user); });
    EXPECT_EQ(found, std::vector<int>{100});
}

}  // namespace
