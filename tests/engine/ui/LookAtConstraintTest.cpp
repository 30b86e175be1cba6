// Turning objects to show their front to weighted sources.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/LookAtConstraint.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

// Gives a constraint on a panel some weighted sources, lets it turn the panel, and compares the
// direction the panel ends up facing. The fixture makes a tagged camera and a panel with a
// LookAtConstraint but adds no source, so a test adds its own and then steps a frame or calls
// Apply(). The panel shows its front by pointing forward away from the weighted point, which is
// why the tests compare forward with the direction from the source to the panel.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class LookAtTest : public UiFixture {
protected:
    LookAtTest() {
        GameObject* cam = h.world().CreateGameObject("camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPositionAndRotation({0, 10, -8}, Quaternion::Euler(50, 0, 0));
        camera = cam->AddComponent<Camera>();
        panel = h.world().CreateGameObject("panel");
        panel->transform().SetPosition({3, 0, 4});
        look = panel->AddComponent<LookAtConstraint>();
    }
    Camera* camera = nullptr;
    GameObject* panel = nullptr;
    LookAtConstraint* look = nullptr;
};

TEST_F(LookAtTest, APanelShowsItsFrontToTheCameraAndReadsLeftToRight) {
    look->AddSource({&camera->gameObject(), 1});
    h.Step();
    Vector3 fromCamera =
        (panel->transform().position() - camera->transform().position()).Normalized();
    ExpectNear(panel->transform().forward(), fromCamera);
    // The panel's right is the screen's right, and its up the screen's up.
    const Transform& t = panel->transform();
    Vector3 centre = camera->WorldToScreenPoint(t.position());
    // One unit along the panel's right must land more than 10 pixels further right on screen; a
    // panel facing the other way round would show its contents mirrored.
    EXPECT_GT(camera->WorldToScreenPoint(t.position() + t.right()).x, centre.x + 10);
    EXPECT_GT(camera->WorldToScreenPoint(t.position() + t.up()).y, centre.y + 10);

    // It keeps facing as the camera moves.
    camera->transform().SetPosition({-6, 10, -8});
    h.Step();
    fromCamera = (panel->transform().position() - camera->transform().position()).Normalized();
    ExpectNear(panel->transform().forward(), fromCamera);
}

TEST_F(LookAtTest, SourcesAreWeightedAndTheOffsetTurnsAfterFacing) {
    GameObject* a = h.world().CreateGameObject("a");
    GameObject* b = h.world().CreateGameObject("b");
    a->transform().SetPosition({3, 0, 0});
    b->transform().SetPosition({3, 0, 8});  // the weighted point is at {3, 0, 2}
    look->AddSource({a, 3});
    look->AddSource({b, 1});
    look->Apply();
    // The weighted z is (3 * 0 + 1 * 8) / 4 = 2. The panel at z 4 lies beyond it, so forward is
    // +z.
    ExpectNear(panel->transform().forward(), {0, 0, 1});
    look->rotationOffset = {0, 90, 0};
    look->Apply();
    // The 90 degrees about y carry that +z round to +x.
    ExpectNear(panel->transform().forward(), {1, 0, 0});
}

TEST_F(LookAtTest, NothingToLookAtLeavesTheRotation) {
    Quaternion start = Quaternion::Euler(0, 30, 0);
    panel->transform().SetRotation(start);
    GameObject* gone = h.world().CreateGameObject("gone");
    GameObject* here = h.world().CreateGameObject("here");
    here->transform().SetPosition(panel->transform().position());
    // The order matters below: gone is source 0, here is 1 and the camera is 2. Destroying gone
    // must not shift the others, since they are addressed by index afterwards.
    look->AddSource({gone, 1});
    look->AddSource({here, 0});
    look->AddSource({&camera->gameObject(), 1});
    // The camera is a usable source at this point, so being inactive is what keeps the panel
    // still.
    look->constraintActive = false;
    Destroy(gone);
    h.Step();
    EXPECT_EQ(panel->transform().rotation(), start);

    look->constraintActive = true;
    look->RemoveSource(2);
    h.Step();
    EXPECT_EQ(panel->transform().rotation(), start) << "only a weightless source is left";
    // The source now has weight, but the distance to it is zero and gives no direction to face.
    // The rotation must stay exactly as it was, not merely close to it.
    look->SetSource(1, {here, 1});
    h.Step();
    EXPECT_EQ(panel->transform().rotation(), start) << "the source sits on the object";
}

}  // namespace
}  // namespace ui_test
