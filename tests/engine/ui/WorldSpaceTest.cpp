// Canvases placed in the world are hit through their camera.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

class WorldSpaceTest : public UiFixture {
protected:
    Camera* MakeCamera(const char* name, Vector3 at, const char* tag = "Untagged") {
        GameObject* go = h.world().CreateGameObject(name);
        go->SetTag(tag);
        go->transform().SetPosition(at);
        return go->AddComponent<Camera>();
    }
    // A 4 x 2 unit panel 10 units in front of `at`, drawn for `camera` (none: the main camera).
    Canvas* MakePanel(const char* name, Vector3 at, Camera* camera) {
        GameObject* go = h.world().CreateGameObject(name);
        go->transform().SetPosition(at + Vector3{0, 0, 10});
        go->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
        go->AddComponent<RectTransform>()->sizeDelta = {400, 200};
        Canvas* c = go->AddComponent<Canvas>();
        c->renderMode = RenderMode::WorldSpace;
        c->worldCamera = camera;
        return c;
    }
};

TEST_F(WorldSpaceTest, AButtonOnAPanelIsHitThroughTheMainCamera) {
    MakeCamera("main", {0, 0, 0}, "MainCamera");
    Canvas* panel = MakePanel("panel", {0, 0, 0}, nullptr);
    MakeButton("A", *panel, {0, 0}, {200, 100});
    Tap({540, 960});
    Tap({540 + 250, 960});  // 1.5 units off the axis: on the panel, beside the button
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});

    // From behind, the panel is not hit.
    panel->transform().SetRotation(Quaternion::Euler(0, 180, 0));
    Tap({540, 960});
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(WorldSpaceTest, APanelIsHitThroughItsOwnCamera) {
    MakeCamera("main", {0, 0, 0}, "MainCamera");
    Camera* side = MakeCamera("side", {100, 0, 0});
    Canvas* panel = MakePanel("panel", {100, 0, 0}, side);
    MakeButton("A", *panel, {0, 0}, {200, 100});
    Tap({540, 960});
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
    panel->worldCamera = nullptr;  // now the main camera, which looks elsewhere
    Tap({540, 960});
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(WorldSpaceTest, OverlaysLieAboveWorldPanelsAndNearerPanelsAboveFarther) {
    MakeCamera("main", {0, 0, 0}, "MainCamera");
    Canvas* far = MakePanel("far", {0, 0, 5}, nullptr);
    Canvas* near = MakePanel("near", {0, 0, 0}, nullptr);
    MakeButton("near", *near, {0, 0}, {200, 100});
    MakeButton("far", *far, {0, 0}, {200, 100});
    Tap({540, 960});
    Button* overlay = MakeButton("overlay", *canvas, {0, 0}, {100, 100});
    canvas->sortingOrder = -5;
    near->sortingOrder = far->sortingOrder = 10;
    Tap({540, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"near", "overlay"}));
    overlay->gameObject().SetActive(false);
    far->sortingOrder = 11;
    Tap({540, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"near", "overlay", "far"}));
}

}  // namespace
}  // namespace ui_test
