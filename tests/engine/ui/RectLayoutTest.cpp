// Rectangles against their parents, the canvas on the screen, and screen points on rectangles.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

void ExpectNear(Vector2 a, Vector2 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

RectTransform& RectOf(const Component& c) {
    return *c.GetComponent<RectTransform>();
}
RectTransform& RectOf(const GameObject& go) {
    return *go.GetComponent<RectTransform>();
}

struct ScaleCase {
    ScaleMode mode;
    float match;
    int width, height;
    float scale;
    float fitHeight = 0;
};

TEST(CanvasScalerTest, ScaleFactorsForScreens) {
    const ScaleCase CASES[] = {
        {ScaleMode::ScaleWithScreenSize, 0, 1080, 1920, 1},
        {ScaleMode::ScaleWithScreenSize, 0, 540, 1200, 0.5f},
        {ScaleMode::ScaleWithScreenSize, 1, 1080, 960, 0.5f},
        {ScaleMode::ScaleWithScreenSize, 0.5f, 2160, 960, 1},  // twice as wide, half as high
        {ScaleMode::ScaleWithScreenSize, 0, 0, 0, 1},
        {ScaleMode::ConstantPixelSize, 0, 540, 960, 2},
        // Fit: the reference width on tall screens, the fit height on wide ones.
        {ScaleMode::Fit, 0, 1170, 2532, 1170.0f / 1080},
        {ScaleMode::Fit, 0, 2532, 1170, 1170.0f / 1000, 1000},
        {ScaleMode::Fit, 0, 1536, 2048, 1536.0f / 1080, 1000},
        {ScaleMode::Fit, 0, 2048, 1536, 1536.0f / 1920},  // no fit height: the reference's
    };
    for (const ScaleCase& c : CASES) {
        CanvasScaler scaler;
        scaler.uiScaleMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        scaler.scaleFactor = 2;
        scaler.fitHeight = c.fitHeight;
        EXPECT_NEAR(scaler.ScaleFactorFor(c.width, c.height), c.scale, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
    }
}

// An overlay covers the safe area: a piece pinned to the top right corner keeps clear of a notch,
// and a world position on the canvas is still a screen pixel.
TEST_F(UiFixture, AnOverlayLiesInsideTheSafeArea) {
    h.world().SetScreen(1080, 2340, 160);
    h.world().SetSafeAreaInsets({30, 10, 120, 60});
    RectTransform& root = RectOf(*canvas);
    GameObject* badge = MakeWidget("badge", *canvas, {0, 0}, {200, 100});
    RectTransform& rt = RectOf(*badge);
    rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
    Vector3 corners[4];
    rt.GetWorldCorners(corners);
    ExpectNear({corners[2].x, corners[2].y}, {1080 - 10, 2340 - 120});
    const Vector2 safe = root.rect().size();
    ExpectNear(safe * root.transform().localScale().x, {1080 - 40, 2340 - 180});
    // Insets that leave nothing are ignored.
    h.world().SetSafeAreaInsets({600, 600, 0, 0});
    const Vector2 whole = root.rect().size();
    ExpectNear(whole * root.transform().localScale().x, {1080, 2340});
}

// A canvas keeps the scaler it found until its object's components change.
TEST_F(UiFixture, AScalerAddedOrRemovedLaterRescalesTheCanvas) {
    h.world().SetScreen(540, 960, 160);
    GameObject* go = h.world().CreateGameObject("Bare");
    RectTransform* root = go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>();
    ExpectNear(root->rect().size(), {540, 960});
    CanvasScaler* scaler = go->AddComponent<CanvasScaler>();  // half the reference resolution
    ExpectNear(root->rect().size(), {1080, 1920});
    h.world().Destroy(scaler);
    h.Step();
    ExpectNear(root->rect().size(), {540, 960});
}

TEST_F(UiFixture, ScreenPointsToLocalPointsUnderAScaler) {
    h.world().SetScreen(540, 960, 160);  // half the reference: half a pixel per canvas unit
    RectTransform& root = RectOf(*canvas);
    EXPECT_EQ(root.rect(), (Rect{-540, -960, 1080, 1920}));
    // Pinned to the top right corner, 20 units in.
    GameObject* badge = MakeWidget("badge", *canvas, {-20, -20}, {200, 100});
    RectTransform& rt = RectOf(*badge);
    rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};

    Vector2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(root, {0, 0}, nullptr, local));
    ExpectNear(local, {-540, -960});
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {530, 950}, nullptr, local));
    ExpectNear(local, {0, 0});
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {430, 900}, nullptr, local));
    ExpectNear(local, {-200, -100});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {480, 925}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {420, 925}, nullptr));

    // On an overlay a world position is a screen position in pixels.
    Vector3 world = rt.transform().TransformPoint({local.x, local.y, 0});
    EXPECT_NEAR(world.x, 430, 1e-3f);
    EXPECT_NEAR(world.y, 900, 1e-3f);
}

TEST_F(UiFixture, AWorldPointSeenByACameraLandsOverItOnTheCanvas) {
    GameObject* cam = h.world().CreateGameObject("camera");
    cam->transform().SetPositionAndRotation({0, 10, -8}, Quaternion::Euler(50, 0, 0));
    Camera* camera = cam->AddComponent<Camera>();
    h.world().SetScreen(720, 1280, 160);
    RectTransform& root = RectOf(*canvas);
    const Vector3 POINTS[] = {{0, 0, 0}, {2, 0, 3}, {-3, 1, 1}};
    for (Vector3 p : POINTS) {
        Vector2 s = RectTransformUtility::WorldToScreenPoint(camera, p);
        Vector2 local;
        ASSERT_TRUE(
            RectTransformUtility::ScreenPointToLocalPointInRectangle(root, s, nullptr, local));
        Vector3 onCanvas = root.transform().TransformPoint({local.x, local.y, 0});
        ExpectNear({onCanvas.x, onCanvas.y}, s);
    }
}

TEST_F(UiFixture, StretchedAndPinnedRectsFollowTheScreen) {
    GameObject* frame = MakeWidget("frame", *canvas, {0, 0}, {-100, -200});
    RectOf(*frame).anchorMin = {0, 0};
    RectOf(*frame).anchorMax = {1, 1};
    GameObject* corner = MakeWidget("corner", *canvas, {30, 40}, {100, 100});
    RectOf(*corner).anchorMin = RectOf(*corner).anchorMax = {0, 0};
    EXPECT_EQ(RectOf(*frame).rect().size(), (Vector2{980, 1720}));

    h.world().SetScreen(1080, 2400, 420);  // a taller phone, same width
    EXPECT_EQ(RectOf(*frame).rect().size(), (Vector2{980, 2200}));
    Vector3 corners[4];
    RectOf(*corner).GetWorldCorners(corners);
    EXPECT_EQ(corners[0], (Vector3{-20, -10, 0}));
    EXPECT_EQ(corners[1], (Vector3{-20, 90, 0}));
    EXPECT_EQ(corners[2], (Vector3{80, 90, 0}));
    EXPECT_EQ(corners[3], (Vector3{80, -10, 0}));
}

TEST_F(UiFixture, MovingTheTransformMovesTheAnchoredPosition) {
    Button* hand = MakeButton("hand", *canvas, {0, 0}, {100, 100});
    RectTransform& rt = RectOf(*hand);
    // A screen point from a camera carries its depth in z; on an overlay that changes nothing.
    hand->transform().SetPosition({600, 1000, 15});
    rt.Refresh();
    ExpectNear(rt.anchoredPosition, {60, 40});
    Tap({640, 1040});
    EXPECT_EQ(clicks, std::vector<std::string>{"hand"});
    rt.anchoredPosition = {10, 10};
    rt.Refresh();
    EXPECT_EQ(hand->transform().position(), (Vector3{550, 970, 15}));
}

}  // namespace
}  // namespace ui_test
