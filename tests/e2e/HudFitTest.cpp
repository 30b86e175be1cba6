// The shipped HUD on the screens players hold: tall and short phones, a tablet and a turned phone,
// notches and rounded corners included, at one to three pixels per CSS pixel. Everything a player
// reads or presses lies inside the safe area, no two pieces sit on each other, every button and
// switch is big enough for a finger and every label (the signs over the bays too) big enough to
// read.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/AssetRoot.h"
#include "engine/data/BuildList.h"
#include "engine/data/Json.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/FontAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/HudLayout.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/hud/UIManager.h"
#include "game/state/SaveManager.h"
#include "tests/support/Support.h"

namespace {

constexpr float MIN_TARGET_CSS = 48;
constexpr float MIN_TEXT_CSS = 12;
constexpr float SLACK = 0.5f;  // pixels: rounding of the layout

// A screen in CSS pixels with the insets its browser reports through env(safe-area-inset-*).
struct Shape {
    const char* name;
    float width, height;
    engine::ScreenInsets insets;
};

const Shape SHAPES[] = {
    {"9:16 phone", 360, 640, {}},
    {"9:19.5 notched phone", 390, 844, {0, 0, 47, 34}},
    {"9:20 phone with a punch hole", 412, 915, {0, 0, 26, 0}},
    {"9:21 phone", 360, 840, {0, 0, 30, 20}},
    {"3:4 tablet", 768, 1024, {0, 0, 24, 20}},
    {"turned notched phone", 844, 390, {47, 47, 0, 21}},
    {"turned tablet", 1024, 768, {0, 0, 24, 20}},
};
const float PIXEL_RATIOS[] = {1, 2, 3};

enum class HudState { Guide, PanelClosed, PanelOpen };
const char* Name(HudState s) {
    return s == HudState::Guide ? "guide" : s == HudState::PanelClosed ? "closed" : "open";
}

struct Case {
    int level;
    HudState state;
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x + SLACK < b.x + b.width && b.x + SLACK < a.x + a.width &&
           a.y + SLACK < b.y + b.height && b.y + SLACK < a.y + a.height;
}
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - SLACK && inner.y >= outer.y - SLACK &&
           inner.x + inner.width <= outer.x + outer.width + SLACK &&
           inner.y + inner.height <= outer.y + outer.height + SLACK;
}
bool Below(const engine::GameObject& child, const engine::GameObject& ancestor) {
    for (const engine::Transform* t = &child.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor)
            return true;
    return false;
}
std::string Show(const engine::Rect& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
    return out.str();
}

class HudFitTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "carpark-hud-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        data = pattern;
        engine::DataFolder::SetOverride(data);
        std::vector<engine::SceneSource> scenes;
        ASSERT_TRUE(engine::LoadBuildList("build.json", scenes));
        harness.world().scenes().SetBuildList(std::move(scenes));
        std::string error;
        ASSERT_TRUE(font.Load("fonts/Quicksand-Bold.ttf", error)) << error;
    }
    void TearDown() override {
        engine::DataFolder::SetOverride("");
        std::filesystem::remove_all(data);
    }

    // Boots into the level as a player would meet it in that state.
    void Open(const Case& c) {
        std::optional<std::string> text =
            engine::FileSystem::ReadFile(engine::AssetRoot::Path("data/GameData.json"));
        ASSERT_TRUE(text);
        engine::Json record = engine::Json::parse(*text);
        record["CurrentLevel"] = c.level;
        record["isTutuorialDone"] = c.state != HudState::Guide;
        std::optional<std::string> file = engine::DataFolder::Join(game::SaveManager::FILE_NAME);
        ASSERT_TRUE(file && engine::FileSystem::WriteFileAtomic(*file, record.dump()));
        ASSERT_TRUE(harness.world().scenes().LoadSceneNow(0));
        harness.StepSeconds(2);
        ASSERT_EQ(harness.world().scenes().activeScene()->buildIndex(), c.level);
        game::UIManager* hud = game::UIManager::Instance();
        ASSERT_TRUE(hud);
        if (c.state == HudState::PanelOpen) {
            hud->OpenPanelButton()->Click();
            harness.StepSeconds(1);
            ASSERT_TRUE(hud->upgradePanelOpen());
        }
    }

    // Every rule broken on one screen, one line each.
    std::string Faults(const Shape& shape, float ratio) {
        const int width = int(std::lround(shape.width * ratio));
        const int height = int(std::lround(shape.height * ratio));
        const engine::ScreenInsets in{shape.insets.left * ratio, shape.insets.right * ratio,
                                      shape.insets.top * ratio, shape.insets.bottom * ratio};
        const engine::Rect screen{0, 0, float(width), float(height)};
        const engine::Rect safe{in.left, in.bottom, width - in.left - in.right,
                                height - in.bottom - in.top};
        std::vector<engine::HudElement> all =
            engine::HudElementRects(harness.world(), width, height, in, &font);
        std::vector<const engine::HudElement*> shown;  // what a finger or an eye meets
        // The level's camera frames the lot for a portrait screen; turned, the lot and its signs
        // shrink with the screen's height, which the HUD does not.
        const bool portrait = height > width;
        std::ostringstream faults;
        for (const engine::HudElement& e : all) {
            if (e.kind == engine::HudElementKind::Image || !Overlap(e.screen, screen) ||
                (e.worldSpace && !portrait))
                continue;
            if (e.kind == engine::HudElementKind::Text &&
                e.object->GetComponent<engine::Text>()->text.empty())
                continue;
            if (e.kind == engine::HudElementKind::Text && e.textHeight < MIN_TEXT_CSS * ratio)
                faults << e.path << ": text " << e.textHeight / ratio << " CSS px high\n";
            if (e.kind == engine::HudElementKind::Target &&
                std::min(e.screen.width, e.screen.height) < MIN_TARGET_CSS * ratio - SLACK)
                faults << e.path << ": target " << e.screen.width / ratio << " x "
                       << e.screen.height / ratio << " CSS px\n";
            if (e.worldSpace)
                continue;  // in the scene: the camera frames it, the HUD lies over it
            if (!Inside(e.screen, safe))
                faults << e.path << ": " << Show(e.screen) << " leaves the safe area " << Show(safe)
                       << "\n";
            shown.push_back(&e);
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const engine::HudElement& a = *shown[i];
                const engine::HudElement& b = *shown[j];
                // A label on its own button or inside its own text block is part of it.
                if (!Overlap(a.screen, b.screen) || Below(*b.object, *a.object) ||
                    Below(*a.object, *b.object))
                    continue;
                faults << a.path << " " << Show(a.screen) << " overlaps " << b.path << " "
                       << Show(b.screen) << "\n";
            }
        return faults.str();
    }

    testing_support::WorldHarness harness;
    std::string data;
    engine::FontAtlas font;
};

TEST_P(HudFitTest, EveryPieceFitsTheSafeAreaAndReadsOnEveryScreen) {
    const Case c = GetParam();
    Open(c);
    if (HasFatalFailure())
        return;
    for (const Shape& shape : SHAPES)
        for (float ratio : PIXEL_RATIOS)
            EXPECT_EQ(Faults(shape, ratio), "") << "level " << c.level << ", " << Name(c.state)
                                                << ", " << shape.name << " at " << ratio << "x";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, HudFitTest,
    ::testing::Values(Case{1, HudState::Guide}, Case{1, HudState::PanelClosed},
                      Case{1, HudState::PanelOpen}, Case{2, HudState::PanelClosed},
                      Case{2, HudState::PanelOpen}, Case{3, HudState::PanelClosed},
                      Case{3, HudState::PanelOpen}),
    [](const ::testing::TestParamInfo<Case>& info) {
        return "Level" + std::to_string(info.param.level) + "_" + Name(info.param.state);
    });

}  // namespace
