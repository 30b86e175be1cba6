// The quads the canvases are drawn with: where they go, in what order, and what they carry.
#include <gtest/gtest.h>

#include "engine/render/FontAtlas.h"
#include "engine/ui/CanvasMesh.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

// Lays out widgets on canvases, has CanvasMesh turn them into quads, and checks the vertices that
// come out. Build() runs over the fixture's world and fills two lists: overlay in screen pixels
// and worldSpace in world units. A test sets up its widgets first, calls Build(), and then reads
// quad counts, Bounds() rectangles or raw vertex values. A quad takes four consecutive vertices,
// so quad n starts at vertex n * 4. The lists hold the result of the last Build(), so a change to
// the scene shows after the next one.
class CanvasMeshTest : public UiFixture {
protected:
    // The atlas is loaded on the first call and shared by the tests after it. The load check is an
    // EXPECT because an ASSERT returns without a value, which a lambda returning a FontAtlas can't
    // do.
    static const FontAtlas& Font() {
        static FontAtlas font = [] {
            FontAtlas f;
            std::string error;
            EXPECT_TRUE(f.Load("fonts/Quicksand-Bold.ttf", error)) << error;
            return f;
        }();
        return font;
    }
    void Build() { mesh.Build(h.world(), &Font(), {0, 0, -10}, worldSpace, overlay); }
    // The screen rectangle a quad covers.
    static Rect Bounds(const UiDrawList& list, size_t quad) {
        // Both corners start from the quad's first vertex, so the result doesn't depend on the
        // order of its corners. A turned quad gives its enclosing box, and z is dropped, so a
        // world-space quad is measured in x and y alone.
        Vector3 lo = list.vertices[quad * 4].position, hi = lo;
        for (size_t i = quad * 4; i < quad * 4 + 4; ++i) {
            Vector3 p = list.vertices[i].position;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0};
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    CanvasMesh mesh;
    UiDrawList worldSpace, overlay;
};

TEST_F(CanvasMeshTest, ImagesAreQuadsInScreenPixelsInHierarchyOrder) {
    h.world().SetScreen(540, 960, 96);  // half the reference: half a pixel per canvas unit
    GameObject* back = MakeWidget("back", *canvas, {0, 0}, {400, 200});
    back->GetComponent<Image>()->color = Color{1, 0, 0, 1};
    GameObject* front =
        MakeWidget("front", *back->GetComponent<RectTransform>(), {100, 0}, {100, 100});
    front->GetComponent<Image>()->sprite = "Circle";
    Build();
    ASSERT_EQ(overlay.quadCount(), 2u);
    EXPECT_EQ(worldSpace.quadCount(), 0u);
    // At half a pixel per unit, 400 x 200 units become 200 x 100 pixels about the screen's centre
    // {270, 480}, which puts the left edge at 170 and the bottom at 430.
    Rect b = Bounds(overlay, 0);
    EXPECT_NEAR(b.x, 270 - 100, 1e-3f);
    EXPECT_NEAR(b.y, 480 - 50, 1e-3f);
    EXPECT_NEAR(b.width, 200, 1e-3f);
    EXPECT_EQ(overlay.vertices[0].color[0], 255);
    EXPECT_EQ(overlay.vertices[0].color[1], 0);
    // The child, drawn after its parent; a circle rounds by half its side, in its own units.
    Rect f = Bounds(overlay, 1);
    EXPECT_NEAR(f.center().x, 270 + 50, 1e-3f);
    // Vertex 4 is the first of the second quad. Its shape values stay in canvas units: half of the
    // side of 100 is 50, where pixels would give 25.
    EXPECT_FLOAT_EQ(overlay.vertices[4].shape[2], 50);
    EXPECT_FLOAT_EQ(overlay.vertices[4].shape[0], 50);
}

// Pictures built of pieces (the guide's hand) rely on this: a piece turns and scales with its
// parent about the parent's origin, and a turned piece draws turned.
TEST_F(CanvasMeshTest, PiecesTurnAndScaleWithTheirParent) {
    GameObject* pose = MakeWidget("pose", *canvas, {100, 0}, {0, 0});
    pose->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    pose->transform().SetLocalScale({2, 2, 2});
    GameObject* piece =
        MakeWidget("piece", *pose->GetComponent<RectTransform>(), {50, 0}, {40, 20});
    Build();
    ASSERT_EQ(overlay.quadCount(), 1u);  // the empty pose draws nothing
    Rect b = Bounds(overlay, 0);
    // (50, 0) turned a quarter to (0, 50), doubled; the 40 x 20 piece stands upright, doubled.
    EXPECT_NEAR(b.center().x, 540 + 100, 1e-3f);
    // The 100 in x is the pose's own offset, which its rotation and scale leave alone; the 100 in
    // y is the piece's offset of 50, turned and doubled.
    EXPECT_NEAR(b.center().y, 960 + 100, 1e-3f);
    EXPECT_NEAR(b.width, 40, 1e-3f);
    EXPECT_NEAR(b.height, 80, 1e-3f);
    // Turned back by its own rotation, the piece lies flat again.
    piece->transform().SetLocalRotation(Quaternion::Euler(0, 0, -90));
    // The lists still hold the upright quad, so the mesh has to be built again before the bounds
    // are read.
    Build();
    b = Bounds(overlay, 0);
    EXPECT_NEAR(b.width, 80, 1e-3f);
    EXPECT_NEAR(b.height, 40, 1e-3f);
}

TEST_F(CanvasMeshTest, CornersFillsAndWhatIsLeftOut) {
    struct Case {
        // The setters are plain function pointers, so the lambdas in the table can't capture
        // anything. Where quads is 0, the three numbers after it are not compared.
        const char* name;
        void (*set)(Image&);
        size_t quads;
        float radius, fillMethod, fillAmount;
    };
    const Case CASES[] = {
        {"plain", [](Image&) {}, 1, 0, 0, 1},
        {"rounded by default", [](Image& i) { i.sprite = "RoundedRect"; }, 1, 25, 0, 1},
        {"rounded as authored", [](Image& i) { i.cornerRadius = 12; }, 1, 12, 0, 1},
        {"radius beyond half the side", [](Image& i) { i.cornerRadius = 900; }, 1, 50, 0, 1},
        {"radial fill",
         [](Image& i) {
             // A quarter turn reaches the vertices as method 3 with amount 0.25, while an image
             // that isn't filled carries method 0 and amount 1.
             i.type = ImageType::Filled;
             i.fillMethod = FillMethod::Radial360;
             i.SetFillAmount(0.25f);
         },
         1, 0, 3, 0.25f},
        {"empty fill",
         [](Image& i) {
             // An amount of 0 leaves nothing to see, so the image gives no quad at all instead of
             // an empty one.
             i.type = ImageType::Filled;
             i.SetFillAmount(0);
         },
         0, 0, 0, 0},
        {"transparent", [](Image& i) { i.color.a = 0; }, 0, 0, 0, 0},
        {"disabled", [](Image& i) { i.SetEnabled(false); }, 0, 0, 0, 0},
    };
    for (const Case& c : CASES) {
        GameObject* go = MakeWidget(c.name, *canvas, {0, 0}, {100, 100});
        c.set(*go->GetComponent<Image>());
        Build();
        // A wrong count ends the test here, because the checks below read vertex 0, which doesn't
        // exist in an empty list.
        ASSERT_EQ(overlay.quadCount(), c.quads) << c.name;
        if (c.quads) {
            EXPECT_FLOAT_EQ(overlay.vertices[0].shape[2], c.radius) << c.name;
            EXPECT_FLOAT_EQ(overlay.vertices[0].fill[0], c.fillMethod) << c.name;
            EXPECT_FLOAT_EQ(overlay.vertices[0].fill[2], c.fillAmount) << c.name;
        }
        // The widget must be gone before the next case, or its quad would be counted along with
        // the new one.
        h.world().Destroy(go);
        h.Step();
    }
}

TEST_F(CanvasMeshTest, TextIsPlacedAsItsAlignmentSays) {
    // The label is put together by hand because MakeWidget's objects carry an Image, whose quad
    // would be counted with the glyphs.
    GameObject* go = h.world().CreateGameObject("label", &canvas->transform());
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = {800, 200};
    Text* text = go->AddComponent<Text>();
    text->text = "$1,250";
    text->fontSize = 60;
    struct Case {
        TextAnchor anchor;
        float column, row;  // -1 left/bottom, 0 centre, 1 right/top
    };
    const Case CASES[] = {{TextAnchor::UpperLeft, -1, 1},  {TextAnchor::MiddleCenter, 0, 0},
                          {TextAnchor::LowerRight, 1, -1}, {TextAnchor::UpperRight, 1, 1},
                          {TextAnchor::MiddleLeft, -1, 0}, {TextAnchor::LowerCenter, 0, -1}};
    float scale = canvas->scaleFactor();
    Vector2 centre{540, 960};
    for (const Case& c : CASES) {
        text->alignment = c.anchor;
        Build();
        ASSERT_EQ(overlay.quadCount(), 6u);  // one per glyph with ink
        Rect all = Bounds(overlay, 0);
        for (size_t q = 1; q < overlay.quadCount(); ++q) {
            Rect g = Bounds(overlay, q);
            float x0 = std::min(all.x, g.x), y0 = std::min(all.y, g.y);
            // The right side still reads the old rectangle, as it is evaluated before the
            // assignment. Joining x 10, width 20 with x 35, width 10 gives a far edge of max(30,
            // 45) = 45 and a width of 35.
            all = {x0, y0, std::max(all.x + all.width, g.x + g.width) - x0,
                   std::max(all.y + all.height, g.y + g.height) - y0};
        }
        float halfW = 400 * scale, halfH = 100 * scale;
        // SPREAD is taken from the baked size to font size 60 and then to pixels, with 4 pixels on
        // top, since a glyph's quad need not end exactly at the edge of the text's rectangle.
        float slack = FontAtlas::SPREAD * 60 / FontAtlas::BAKE_SIZE * scale + 4;
        if (c.column < 0) {
            EXPECT_NEAR(all.x, centre.x - halfW, slack);
        }
        if (c.column > 0) {
            EXPECT_NEAR(all.x + all.width, centre.x + halfW, slack);
        }
        if (c.column == 0) {
            EXPECT_NEAR(all.center().x, centre.x, slack);
        }
        // This bounds one side: the text must not rise above the rectangle, but how close it comes
        // to the top is left open. The bottom rows are checked the same way.
        if (c.row > 0) {
            EXPECT_LE(all.y + all.height, centre.y + halfH + slack);
        }
        if (c.row < 0) {
            EXPECT_GE(all.y, centre.y - halfH - slack);
        }
        if (c.row == 0) {
            // The tolerance is 0.3 of the font size, 18 units, because the ink of a line needn't
            // be centred on the line itself.
            EXPECT_NEAR(all.center().y, centre.y, 60 * scale * 0.3f);
        }
        EXPECT_FLOAT_EQ(overlay.vertices[0].shape[3], float(UiQuadKind::Text));
    }
    // Two lines stack downwards.
    text->alignment = TextAnchor::UpperLeft;
    // The line break gives no quad, so three characters make two. Using the same digit twice means
    // the two boxes differ by the line step alone.
    text->text = "1\n1";
    Build();
    ASSERT_EQ(overlay.quadCount(), 2u);
    EXPECT_NEAR(Bounds(overlay, 0).x, Bounds(overlay, 1).x, 1e-3f);
    // y grows upwards, so the first line has the larger value, by more than 30 units, half the
    // font size.
    EXPECT_GT(Bounds(overlay, 0).y, Bounds(overlay, 1).y + 30 * scale);
}

TEST_F(CanvasMeshTest, CanvasesDrawInOrderAndWorldSpaceOnesApart) {
    // The canvas with the higher order gets its widget first, so the order of creation can't
    // produce the expected result. The widths 10 and 20 tell the two quads apart.
    Canvas* top = MakeCanvas("top", 5);
    MakeWidget("on top", *top, {0, 0}, {10, 10});
    MakeWidget("below", *canvas, {0, 0}, {20, 20});
    GameObject* sign = h.world().CreateGameObject("sign");
    sign->transform().SetPosition({0, 2, 5});
    sign->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    sign->AddComponent<RectTransform>()->sizeDelta = {300, 100};
    sign->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    sign->AddComponent<Image>();
    Build();
    ASSERT_EQ(overlay.quadCount(), 2u);
    EXPECT_NEAR(Bounds(overlay, 0).width, 20 * canvas->scaleFactor(), 1e-3f);  // lower order first
    EXPECT_NEAR(Bounds(overlay, 1).width, 10 * canvas->scaleFactor(), 1e-3f);
    ASSERT_EQ(worldSpace.quadCount(), 1u);
    EXPECT_NEAR(worldSpace.vertices[0].position.z, 5, 1e-4f);
    // The sign's 300 units at a scale of 0.01 are 3 world units; no canvas scale factor comes into
    // it.
    EXPECT_NEAR(Bounds(worldSpace, 0).width, 3, 1e-4f);

    // The two canvases are switched off in different ways, one through its object and one through
    // the component, which leaves the quad of "below".
    sign->SetActive(false);
    top->SetEnabled(false);
    Build();
    EXPECT_EQ(overlay.quadCount(), 1u);
    EXPECT_EQ(worldSpace.quadCount(), 0u);
}

}  // namespace
}  // namespace ui_test
