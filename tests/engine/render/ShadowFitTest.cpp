// The shadow map covers the ground the camera sees, and only about that.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ShadowFit.h"
#include "tests/support/Support.h"

using namespace engine;

namespace {

struct ViewCase {
    const char* name;
    Vector3 eye;
    Vector3 euler;
    Vector3 lightEuler;
};

const ViewCase VIEWS[] = {
    {"tilted top-down", {0, 15, -9}, {52, 0, 0}, {55, -35, 0}},
    {"turned", {4, 20, -12}, {50, 30, 0}, {60, 120, 0}},
    {"low sun", {0, 10, -10}, {40, 0, 0}, {20, 80, 0}},
    {"looking at the horizon", {0, 5, 0}, {5, 0, 0}, {50, 10, 0}},
};

class ShadowFitTest : public ::testing::TestWithParam<ViewCase> {
protected:
    ShadowFitTest() {
        h.world().SetScreen(540, 960, 96);
        GameObject* go = h.world().CreateGameObject("camera");
        go->transform().SetPositionAndRotation(
            GetParam().eye,
            Quaternion::Euler(GetParam().euler.x, GetParam().euler.y, GetParam().euler.z));
        camera = go->AddComponent<Camera>();
        camera->fieldOfView = 45;
    }
    Matrix4 Fit(ShadowFitOptions o = {}) {
        Matrix4 clipToWorld =
            (camera->projectionMatrix() * camera->worldToCameraMatrix()).Inverse();
        Vector3 e = GetParam().lightEuler;
        return FitShadowToView(clipToWorld, Quaternion::Euler(e.x, e.y, e.z) * Vector3::forward(),
                               o);
    }
    testing_support::WorldHarness h;
    Camera* camera = nullptr;
};

bool Inside(Vector3 clip) {
    return clip.x > -1 && clip.x < 1 && clip.y > -1 && clip.y < 1 && clip.z > -1 && clip.z < 1;
}

TEST_P(ShadowFitTest, GroundInViewAndCastersAboveItAreInTheMap) {
    Matrix4 light = Fit();
    int seen = 0;
    for (float sx = 0; sx <= 540; sx += 54)
        for (float sy = 0; sy <= 960; sy += 96) {
            Ray ray = camera->ScreenPointToRay(Vector2{sx, sy});
            if (ray.direction.y >= -1e-3f)
                continue;
            float d = -ray.origin.y / ray.direction.y;
            Vector3 ground = ray.GetPoint(d);
            Vector3 flat{ground.x - ray.origin.x, 0, ground.z - ray.origin.z};
            if (flat.Magnitude() > 55)
                continue;  // beyond the reach of shadows
            ++seen;
            EXPECT_TRUE(Inside(light.MultiplyPoint(ground))) << sx << "," << sy;
            EXPECT_TRUE(Inside(light.MultiplyPoint(ground + Vector3{0, 3.5f, 0})))
                << sx << "," << sy;
        }
    EXPECT_GT(seen, 0);
}

TEST_P(ShadowFitTest, ReachingFartherSpreadsTheTexels) {
    ShadowFitOptions near, far;
    near.maxDistance = 20;
    far.maxDistance = 200;
    // A wider box maps a metre to fewer clip units.
    EXPECT_GE(std::abs(Fit(near).at(0, 0)) + std::abs(Fit(near).at(0, 2)),
              std::abs(Fit(far).at(0, 0)) + std::abs(Fit(far).at(0, 2)));
}

INSTANTIATE_TEST_SUITE_P(Views, ShadowFitTest, ::testing::ValuesIn(VIEWS), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
});

}  // namespace

// The map follows the screen: one to two pixels of the longer side a texel, within its bounds.
TEST(ShadowMapSizeTest, PowerOfTwoBelowTheLongerSideWithinBounds) {
    struct Case {
        int width, height, size;
    };
    const Case cases[] = {
        {540, 960, 1024},    // desktop window
        {390, 844, 1024},    // phone at one pixel per CSS pixel
        {2047, 600, 1024},   // just short of the next power of two
        {2048, 600, 2048},   // exactly one
        {780, 1688, 1024},   // phone at two pixels per CSS pixel
        {1170, 2532, 2048},  // phone at three
        {2160, 3840, 2048},  // no more than the largest
        {1, 1, 1024},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShadowMapSize(c.width, c.height), c.size) << c.width << " x " << c.height;
}
