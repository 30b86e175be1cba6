// Pointer events: clicks, the topmost widget, hover, and input left to the game.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

// Feeds pointer events at screen pixels into the UI a frame at a time and checks who gets them.
// Buttons made by the fixture add their name to clicks, so that list shows which were clicked and
// in what order, while HoverCounter records entering and leaving. Widgets are placed in units
// about the canvas centre, which is this point on the 1080 x 1920 screen. ClickTest runs sequences
// of presses, moves and releases; the other tests change the hierarchy, the sorting or the widgets
// and look at what the pointer meets next.
constexpr Vector2 CENTRE{540, 960};
// B is centred 300 units right of the middle and is 200 wide, so it spans x 740 to 940 with this
// point at its centre.
constexpr Vector2 RIGHT{840, 960};  // on the second button below
// Even a 600 x 600 widget in the middle starts at x 240, so this point is clear of it.
constexpr Vector2 EMPTY{100, 100};

struct ClickCase {
    const char* name;
    std::vector<std::pair<PointerAction, Vector2>> steps;  // one frame each
    // The names expected in order; an empty list means that nothing may be clicked.
    std::vector<std::string> clicks;
};

// UiFixture is a plain test fixture, so the parameter comes in through WithParamInterface.
class ClickTest : public UiFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, ClicksOnlyOnAReleaseOverThePressedWidget) {
    // A spans x 440 to 640 and B starts at 740, so no point lies on both.
    Button* a = MakeButton("A", *canvas, {0, 0}, {200, 100});
    MakeButton("B", *canvas, {300, 0}, {200, 100});
    // A label over A takes the hit; the click bubbles up to A.
    GameObject* label = MakeWidget("label", *a, {0, 0}, {100, 50});
    label->AddComponent<Text>()->text = "A";
    for (auto [action, at] : GetParam().steps) {
        Queue(action, at);
        h.Step();
    }
    EXPECT_EQ(clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ClickTest,
    ::testing::Values(ClickCase{"PressAndReleaseOnA",
                                {{PointerAction::Press, CENTRE}, {PointerAction::Release, CENTRE}},
                                {"A"}},
                      ClickCase{"ReleaseOnAnother",
                                {{PointerAction::Press, CENTRE}, {PointerAction::Release, RIGHT}},
                                {}},
                      ClickCase{"PressedOutside",
                                {{PointerAction::Press, EMPTY}, {PointerAction::Release, CENTRE}},
                                {}},
                      ClickCase{"PressOnlyClicksNothing", {{PointerAction::Press, CENTRE}}, {}},
                      ClickCase{"AwayAndBackBeforeTheRelease",
                                {{PointerAction::Press, CENTRE},
                                 {PointerAction::Move, EMPTY},
                                 {PointerAction::Move, {560, 970}},
                                 {PointerAction::Release, {560, 970}}},
                                {"A"}},
                      ClickCase{"OneClickPerRelease",
                                {{PointerAction::Press, RIGHT},
                                 {PointerAction::Release, RIGHT},
                                 {PointerAction::Release, RIGHT}},
                                {"B"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, ATapInOneFrameClicks) {
    MakeButton("A", *canvas, {0, 0}, {200, 100});
    Tap(CENTRE);
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(UiFixture, NoClickWhileNotInteractableAndTheTintShowsIt) {
    Button* a = MakeButton("A", *canvas, {0, 0}, {200, 100});
    Image* image = a->GetComponent<Image>();
    a->interactable = false;
    // The tint follows interactable when a frame runs, so the new colour is there to read after
    // the step.
    h.Step();
    EXPECT_EQ(image->tint(), a->colors.disabledColor);
    Tap(CENTRE);
    EXPECT_TRUE(clicks.empty());
    // A click from code is refused just like one from the pointer.
    a->Click();
    EXPECT_TRUE(clicks.empty());

    a->interactable = true;
    Press(CENTRE);
    EXPECT_EQ(image->tint(), a->colors.pressedColor);
    EXPECT_EQ(image->color, Color::white()) << "the authored colour stays";
    Release(CENTRE);
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
    // The pointer still rests on the button after the release, so the tint goes to highlighted and
    // reaches normal when the pointer leaves.
    EXPECT_EQ(image->tint(), a->colors.highlightedColor);
    MoveTo(EMPTY);
    EXPECT_EQ(image->tint(), a->colors.normalColor);
}

TEST_F(UiFixture, InactiveOrDisabledWidgetsAreNotHit) {
    Button* a = MakeButton("A", *canvas, {0, 0}, {200, 100});
    // Three ways to take the button out of reach follow: its object, its graphic's raycastTarget
    // and its canvas. Each is undone before the next, so a tap tests one cause alone.
    a->gameObject().SetActive(false);
    Tap(CENTRE);
    a->gameObject().SetActive(true);
    a->GetComponent<Image>()->raycastTarget = false;
    Tap(CENTRE);
    a->GetComponent<Image>()->raycastTarget = true;
    canvas->SetEnabled(false);
    Tap(CENTRE);
    EXPECT_TRUE(clicks.empty());
    // With everything back on the same tap clicks, which shows that the empty list above came from
    // the switches and not from a tap that missed.
    canvas->SetEnabled(true);
    Tap(CENTRE);
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(UiFixture, TheTopmostOfOverlappingWidgetsWins) {
    MakeButton("under", *canvas, {0, 0}, {400, 400});
    MakeButton("over", *canvas, {0, 0}, {200, 200});
    Tap(CENTRE);
    // x 690 is past the smaller button, which ends at 640, and inside the larger one, which ends
    // at 740.
    Tap({540 + 150, 960});  // only the larger one reaches here
    EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under"}));

    // A canvas sorted higher wins even though it was made first and its widget comes earlier.
    clicks.clear();
    Canvas* top = MakeCanvas("top", 5);
    MakeButton("topmost", *top, {0, 0}, {50, 50});
    Tap(CENTRE);
    // The order is changed on a live canvas and has to count at the next tap: at -1 it falls
    // behind the fixture's canvas, and "over" is on top again.
    top->sortingOrder = -1;
    Tap(CENTRE);
    EXPECT_EQ(clicks, (std::vector<std::string>{"topmost", "over"}));
}

TEST_F(UiFixture, DrawingOrderFollowsTheHierarchy) {
    // first/deep/deeper comes before second in a depth-first walk, however deep it lies.
    GameObject* first = MakeWidget("first", *canvas, {0, 0}, {600, 600});
    GameObject* deep =
        MakeWidget("deep", *first->GetComponent<RectTransform>(), {0, 0}, {500, 500});
    MakeButton("deeper", *deep->GetComponent<RectTransform>(), {0, 0}, {400, 400});
    Button* second = MakeButton("second", *canvas, {0, 0}, {300, 300});
    MakeButton("child", *second->GetComponent<RectTransform>(), {0, 0}, {100, 100});
    // Across the screen, child spans 490 to 590, second 390 to 690 and deeper 340 to 740. The taps
    // at 540, 640 and 715 therefore each have a different widget on top.
    Tap(CENTRE);            // the child of the later sibling
    Tap({540 + 100, 960});  // the later sibling itself
    Tap({540 + 175, 960});  // only the deep one of the earlier sibling
    EXPECT_EQ(clicks, (std::vector<std::string>{"child", "second", "deeper"}));
    // As the first sibling, second is now drawn before the whole subtree of first, so at x 640
    // deeper covers it.
    second->transform().SetSiblingIndex(0);
    Tap({540 + 100, 960});
    EXPECT_EQ(clicks.back(), "deeper");
}

TEST_F(UiFixture, AWidgetInFrontHidesTheOneBehindEvenWithoutAHandler) {
    MakeButton("A", *canvas, {0, 0}, {200, 100});
    // A click bubbles up through parents. The cover is a sibling of A, not its child, so the click
    // it takes doesn't reach A.
    MakeWidget("cover", *canvas, {0, 0}, {300, 300});
    Tap(CENTRE);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    EXPECT_EQ(h.world().Service<EventSystem>().pointerTarget()->name(), "cover");
}

// Counts the calls instead of keeping a flag, so that a repeated enter or exit shows up.
struct HoverCounter : Component, IPointerEnterHandler, IPointerExitHandler {
    int enters = 0, exits = 0;
    void OnPointerEnter(const PointerEventData&) override { ++enters; }
    void OnPointerExit(const PointerEventData&) override { ++exits; }
};

// A graphic keeps the canvas it found until the hierarchy changes: a new parent, a canvas added
// or removed on the way up.
TEST_F(UiFixture, AGraphicFindsItsCanvasAgainAfterTheHierarchyChanges) {
    GameObject* widget = MakeWidget("W", *canvas, {}, {200, 200});
    Graphic* g = widget->GetComponent<Graphic>();
    EXPECT_EQ(g->canvas(), canvas);
    Canvas* other = MakeCanvas("Other", 5);
    widget->transform().SetParent(&other->transform(), false);
    EXPECT_EQ(g->canvas(), other);
    GameObject* panel = h.world().CreateGameObject("Panel", &other->transform());
    widget->transform().SetParent(&panel->transform(), false);
    // Panel lies between the widget and Other, so its new canvas is the nearest one on the way up
    // and takes over without the widget itself being moved.
    Canvas* nested = panel->AddComponent<Canvas>();
    EXPECT_EQ(g->canvas(), nested);
    h.world().Destroy(nested);
    h.Step();
    EXPECT_EQ(g->canvas(), other);
    // This removes the Canvas component and leaves its object, so the widget lives on under it
    // with no canvas to find but with its own rectangle.
    h.world().Destroy(other);
    h.Step();
    EXPECT_EQ(g->canvas(), nullptr);
    EXPECT_NE(g->rectTransform(), nullptr);
}

TEST_F(UiFixture, EnterAndExitOnceEach) {
    GameObject* panel = MakeWidget("panel", *canvas, {0, 0}, {600, 600});
    auto* counter = panel->AddComponent<HoverCounter>();
    GameObject* child =
        MakeWidget("child", *panel->GetComponent<RectTransform>(), {0, 0}, {100, 100});
    auto* childCounter = child->AddComponent<HoverCounter>();

    h.StepFrames(3);
    EXPECT_EQ(counter->enters, 0) << "a pointer that never reported is nowhere";
    // x 700 is on the panel, which reaches to 840, but beyond the child, which ends at 590. The
    // second move stays on the panel and must not count as another enter.
    MoveTo({700, 960});
    MoveTo({710, 960});
    h.StepFrames(3);
    EXPECT_EQ(counter->enters, 1);
    // Onto the child: the panel is still under the pointer.
    MoveTo(CENTRE);
    MoveTo({545, 965});
    EXPECT_EQ(childCounter->enters, 1);
    EXPECT_EQ(counter->enters, 1);
    EXPECT_EQ(counter->exits, 0);
    // One move leaves the child and the panel together, and each gets its own exit.
    MoveTo(EMPTY);
    MoveTo({110, 100});
    EXPECT_EQ(childCounter->exits, 1);
    EXPECT_EQ(counter->exits, 1);
    EXPECT_EQ(counter->enters, 1);
}

TEST_F(UiFixture, AWidgetThatGoesAwayUnderThePointerIsLeft) {
    GameObject* panel = MakeWidget("panel", *canvas, {0, 0}, {600, 600});
    auto* counter = panel->AddComponent<HoverCounter>();
    MoveTo(CENTRE);
    // The image is what the pointer hits. The object and its counter stay active, so the exit can
    // still be delivered although the pointer hasn't moved.
    panel->GetComponent<Image>()->SetEnabled(false);
    h.Step();
    EXPECT_EQ(counter->exits, 1);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

// Each graphic keeps its last ray test; the pointer resting while the interface changes under it
// must still enter and leave as the interface does.
TEST_F(UiFixture, UiThatChangesUnderAStillPointerIsEnteredAndLeft) {
    GameObject* panel = MakeWidget("panel", *canvas, {0, 0}, {600, 600});
    auto* counter = panel->AddComponent<HoverCounter>();
    RectTransform& rect = *panel->GetComponent<RectTransform>();
    Transform& t = panel->transform();
    MoveTo({640, 960});  // 100 units right of the panel's centre
    ASSERT_EQ(counter->enters, 1);
    // The changes run in order on the same panel, and every second one undoes the one before it.
    // Turning by 180 degrees leaves the panel covering the point but shows its back, which isn't
    // hit. Halving the screen puts the panel at x 120 to 420, away from the resting pointer.
    const struct {
        const char* name;
        std::function<void()> change;
        bool over;  // the panel under the pointer afterwards
    } CHANGES[] = {
        {"moved away",
         [&] {
             // The panel now spans x -160 to 440, left of the pointer at 640.
             t.SetLocalPosition({-400, 0, 0});
         },
         false},
        {"moved back",
         [&] {
             t.SetLocalPosition({0, 0, 0});
         },
         true},
        {"shrunk",
         [&] {
             // At 150 wide the panel ends at x 615, just short of the pointer.
             rect.sizeDelta = {150, 150};
         },
         false},
        {"grown",
         [&] {
             rect.sizeDelta = {600, 600};
         },
         true},
        {"turned away", [&] { t.SetLocalRotation(Quaternion::Euler(0, 180, 0)); }, false},
        {"turned back", [&] { t.SetLocalRotation(Quaternion::identity()); }, true},
        {"screen halved", [&] { h.world().SetScreen(540, 960, 420); }, false},
        {"screen restored", [&] { h.world().SetScreen(1080, 1920, 420); }, true},
    };
    // The move onto the panel has already counted as one enter.
    int enters = 1, exits = 0;
    for (const auto& c : CHANGES) {
        c.change();
        h.Step();
        (c.over ? enters : exits) += 1;
        EXPECT_EQ(counter->enters, enters) << c.name;
        EXPECT_EQ(counter->exits, exits) << c.name;
        // A second frame without a change catches an enter or exit that is sent again while the
        // pointer and the panel rest.
        h.Step();  // and nothing more while all stays
        EXPECT_EQ(counter->enters + counter->exits, enters + exits) << c.name;
    }
}

// Graphics without a rectangle are passed over until one is added.
TEST_F(UiFixture, AGraphicIsHitOnceItHasARectangleAndNoLongerWithout) {
    GameObject* go = h.world().CreateGameObject("late", &canvas->transform());
    go->AddComponent<Image>();
    auto* counter = go->AddComponent<HoverCounter>();
    MoveTo(CENTRE);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    // The pointer already rests at the centre, so adding the rectangle has to be noticed without
    // another move.
    RectTransform* rect = go->AddComponent<RectTransform>();
    rect->sizeDelta = {600, 600};
    h.Step();
    EXPECT_EQ(counter->enters, 1);
    h.world().Destroy(rect);
    // Two frames run, so the check doesn't depend on whether the rectangle goes before or after
    // the hit test within a frame.
    h.Step();
    h.Step();
    EXPECT_EQ(counter->exits, 1);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

// Game code reads the release whatever the pointer is over, after the widgets have had it.
struct ReleaseReader : Component {
    // Borrowed from the fixture, and it must be set before a frame with a release, as Update reads
    // it without a check.
    const std::vector<std::string>* clicks = nullptr;
    int releases = 0;
    bool overUi = false;
    // The number of clicks at the moment Update sees the release; 1 shows that the button was
    // handled earlier in that frame.
    size_t clicksBefore = 0;
    void Update() override {
        if (Input::GetMouseButtonUp(0)) {
            ++releases;
            overUi = EventSystem::IsPointerOverUI();
            clicksBefore = clicks->size();
        }
    }
};

TEST_F(UiFixture, TheGameStillSeesReleasesOverWidgets) {
    MakeButton("A", *canvas, {0, 0}, {200, 100});
    // The reader sits on an object of its own with no graphic, so it learns of the release from
    // Input and not from a pointer event.
    auto* reader = h.world().CreateGameObject("reader")->AddComponent<ReleaseReader>();
    reader->clicks = &clicks;
    Tap(CENTRE);
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
    EXPECT_EQ(reader->releases, 1);
    EXPECT_EQ(reader->clicksBefore, 1u) << "the click comes before Update in the same frame";
    EXPECT_TRUE(reader->overUi);
    // Away from the widgets the release is counted just the same, and overUi tells the two cases
    // apart.
    Tap(EMPTY);
    EXPECT_EQ(reader->releases, 2);
    EXPECT_FALSE(reader->overUi);
}

}  // namespace
}  // namespace ui_test
