// Camera mappings between the world and the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "tests/support/Support.h"

using namespace engine;

namespace {

// Compares each axis by itself, so a failure tells which one is off; the tolerance is per axis,
// not a distance.
void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        // An upright 9:16 screen. Its centre (540, 960) and its edges 1080 and 1920 are the
        // numbers expected in the tests below.
        h.world().SetScreen(1080, 1920, 420);
        GameObject* go = h.world().CreateGameObject("camera");
        // Moved, tilted and turned, so that swapped axes or a wrong sign show up; a camera at the
        // origin looking along z would hide them.
        go->transform().SetPositionAndRotation({2, 12, -9}, Quaternion::Euler(50, 20, 0));
        camera = go->AddComponent<Camera>();
        camera->fieldOfView = 40;
    }
    testing_support::WorldHarness h;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, WorldToScreenAndBackIsTheSamePoint) {
    // The last point lies about 50 degrees above the view axis, far beyond the half angle of 20:
    // points off the screen must map back too.
    const Vector3 POINTS[] = {{0, 0, 0}, {3, 0, 4}, {-5, 1, 8}, {10, -2, 20}, {2, 12, 0}};
    for (Vector3 p : POINTS) {
        // The depth in z is what makes the way back possible; x and y alone would give a ray, not
        // a point.
        Vector3 s = camera->WorldToScreenPoint(p);
        ExpectNear(camera->ScreenToWorldPoint(s), p, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenFollowsTheViewFrustum) {
    const Transform& t = camera->transform();
    // Straight ahead is the screen's centre; z is the distance in front.
    ExpectNear(camera->WorldToScreenPoint(t.position() + t.forward() * 7), {540, 960, 7}, 1e-3f);
    // At the vertical half angle above the axis lies the top edge; to the camera's right, right.
    float up = std::tan(20 * Mathf::Deg2Rad) * 10;
    // Half of the 40 degree field is 20, so at depth 10 the top edge is tan(20) * 10, about 3.64,
    // above the axis. Screen y grows upwards: the top is 1920, not 0.
    ExpectNear(camera->WorldToScreenPoint(t.position() + t.forward() * 10 + t.up() * up),
               {540, 1920, 10}, 1e-2f);
    EXPECT_GT(camera->WorldToScreenPoint(t.position() + t.forward() * 10 + t.right()).x, 540);
    // Behind the camera the depth is negative.
    EXPECT_LT(camera->WorldToScreenPoint(t.position() - t.forward()).z, 0);
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughThePointSeen) {
    const Transform& t = camera->transform();
    Ray centre = camera->ScreenPointToRay(Vector2{540, 960});
    ExpectNear(centre.direction, t.forward(), 1e-5f);
    // The ray starts nearClipPlane in front of the camera, not at its position, so distances along
    // it are shorter than distances from the camera.
    ExpectNear(centre.origin, t.position() + t.forward() * camera->nearClipPlane, 1e-4f);

    const Vector3 POINTS[] = {{0, 0, 0}, {6, 0, 3}, {-4, 2, 9}};
    for (Vector3 p : POINTS) {
        Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(p));
        EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5f);
        // As the direction has length 1, this dot product is the distance along the ray to the
        // place nearest p. That place equals p only if the ray really passes through it.
        float along = Vector3::Dot(p - ray.origin, ray.direction);
        EXPECT_GT(along, 0);
        ExpectNear(ray.GetPoint(along), p, 1e-3f);
    }
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithTheScreenMapping) {
    // The matrix on the right is applied first: world to camera, then camera to clip space.
    Matrix4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    const Vector3 POINTS[] = {{0, 0, 0}, {3, 1, 4}, {-2, 0, 15}};
    for (Vector3 p : POINTS) {
        Vector3 ndc = viewProjection.MultiplyPoint(p);
        Vector3 s = camera->WorldToScreenPoint(p);
        // Clip coordinates run from -1 to 1, so 0 becomes half of 1080, which is 540. The
        // tolerance is in pixels.
        EXPECT_NEAR((ndc.x + 1) * 0.5f * 1080, s.x, 0.05f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f * 1920, s.y, 0.05f);
    }
    const Transform& t = camera->transform();
    Vector3 onNear = t.position() + t.forward() * camera->nearClipPlane;
    Vector3 onFar = t.position() + t.forward() * camera->farClipPlane;
    // Depth runs from -1 on the near plane to 1 on the far plane, the OpenGL convention; code that
    // expects 0 to 1 would need another matrix.
    EXPECT_NEAR(viewProjection.MultiplyPoint(onNear).z, -1, 1e-3f);
    EXPECT_NEAR(viewProjection.MultiplyPoint(onFar).z, 1, 1e-3f);
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 1920.0f);
    // The screen changes after the camera was made, so the aspect must be worked out from the
    // current size and not kept from the start.
    h.world().SetScreen(1920, 1080, 96);
    EXPECT_FLOAT_EQ(camera->aspect(), 1920.0f / 1080.0f);
    ExpectNear(
        camera->WorldToScreenPoint(camera->transform().position() + camera->transform().forward()),
        {960, 540, 1}, 1e-3f);
}

// A point at the side of the 9:16 view stays at the side on taller screens, where the vertical
// view widens instead; on wider screens the vertical view is the authored one.
TEST_F(CameraTest, AMinimumAspectKeepsTheWidthSeenOnNarrowerScreens) {
    camera->minimumAspect = 1080.0f / 1920.0f;
    // Both points are taken before the loop changes the screen: one on the right edge and one on
    // the top edge of the 9:16 view, at depth 10.
    const Vector3 edge = camera->ScreenToWorldPoint({1080, 960, 10});
    const Vector3 top = camera->ScreenToWorldPoint({540, 1920, 10});
    // The minimum is 0.5625. The first two screens have aspects of about 0.46 and 0.43 and are
    // widened; 0.75 and 2.16 are above it and are not.
    const struct {
        int width, height;
        bool widened;
    } SCREENS[] = {{1170, 2532, true}, {360, 840, true}, {768, 1024, false}, {844, 390, false}};
    for (const auto& s : SCREENS) {
        h.world().SetScreen(s.width, s.height, 96);
        Vector3 side = camera->WorldToScreenPoint(edge);
        Vector3 up = camera->WorldToScreenPoint(top);
        if (s.widened) {
            EXPECT_NEAR(side.x, float(s.width), 0.05f) << s.width << " x " << s.height;
            // On 1170 x 2532 the old half height covers 585 / 0.5625 = 1040 pixels, so the old top
            // edge lands at 1266 + 1040 = 2306, well below the new one.
            EXPECT_LT(up.y, float(s.height) - 1) << "more is seen above";
        } else {
            EXPECT_NEAR(up.y, float(s.height), 0.05f) << s.width << " x " << s.height;
        }
        ExpectNear(camera->ScreenToWorldPoint(side), edge, 1e-3f);
    }
}

TEST_F(CameraTest, OutlandishSettingsGiveFiniteAnswers) {
    // The tangent of the half angle is zero at 0 and has no usable value at 180, and NAN fails
    // every comparison, so it can slip through an ordinary clamp.
    const float FOVS[] = {0, 180, -30, 1000, NAN};
    for (float fov : FOVS) {
        camera->fieldOfView = fov;
        Vector3 s = camera->WorldToScreenPoint({1, 2, 3});
        Ray ray = camera->ScreenPointToRay(Vector2{10, 20});
        EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y)) << fov;
        EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.direction.y)) << fov;
    }
    h.world().SetScreen(0, 0, 0);
    // Width over height would be 0 / 0 here, so an empty screen answers 1.
    EXPECT_EQ(camera->aspect(), 1);
    EXPECT_TRUE(std::isfinite(camera->ScreenPointToRay(Vector2{10, 20}).direction.y));
}

TEST(CameraMain, IsTheFirstEnabledCameraTaggedMainCamera) {
    testing_support::WorldHarness h;
    EXPECT_EQ(Camera::main(), nullptr);
    auto make = [&](const char* name, const char* tag) {
        GameObject* go = h.world().CreateGameObject(name);
        go->SetTag(tag);
        return go->AddComponent<Camera>();
    };
    // Made before the others, so being first is not enough without the tag.
    make("other", "Untagged");
    Camera* first = make("first", "MainCamera");
    Camera* second = make("second", "MainCamera");
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);
    // Enabling puts a camera at the back of the line, so the first one now waits behind the second
    // although it was created earlier.
    EXPECT_EQ(Camera::main(), second) << "order of enabling";
    // Switching off the whole object takes its camera out just as disabling the component does.
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    Destroy(&first->gameObject());
    // The destroyed object gets a frame to disappear. After that one tagged camera is gone, the
    // other is inactive and the third has another tag, so none is left.
    h.Step();
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
