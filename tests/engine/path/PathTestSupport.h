#pragma once
// Paths and followers made by code for the path tests.
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/path/Node.h"
#include "engine/path/PathTypes.h"
#include "engine/path/SplineComputer.h"
#include "engine/path/SplineFollower.h"
#include "tests/support/Support.h"

namespace path_test {

using namespace engine;

inline void ExpectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

inline std::vector<SplinePoint> Points(std::initializer_list<Vector3> positions) {
    std::vector<SplinePoint> out;
    for (Vector3 p : positions)
        out.push_back({p, Vector3::up()});
    return out;
}

class PathWorld : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPathTypes();  // before any AddComponent, which would register under C++ names
        h.SetScenes({[](Scene&) {}});
        h.world().scenes().LoadSceneNow(0);
    }

    SplineComputer* MakePath(std::initializer_list<Vector3> positions, bool linear = true,
                             const char* name = "path") {
        auto* s = h.world().CreateGameObject(name)->AddComponent<SplineComputer>();
        s->SetPoints(Points(positions));
        s->SetLinear(linear);
        return s;
    }
    SplineFollower* MakeFollower(SplineComputer* path, float speed) {
        auto* f = h.world().CreateGameObject("follower")->AddComponent<SplineFollower>();
        f->followSpeed = speed;
        f->SetSpline(path);
        return f;
    }
    // A straight road of length 20 along +Z with a control point every 5 units.
    SplineComputer* Road() {
        return MakePath({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}, {0, 0, 15}, {0, 0, 20}});
    }

    testing_support::WorldHarness h;
};

}  // namespace path_test
