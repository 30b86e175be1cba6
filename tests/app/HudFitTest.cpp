// The shipped HUD on the screens players hold: tall and short phones, a tablet and a turned phone,
// notches and rounded corners included, at one to three pixels per CSS pixel. Everything a player
// reads or presses lies inside the safe area, no two pieces sit on each other, every button and
// switch is big enough for a finger and every label (the signs over the bays too) big enough to
// read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AssetPaths.h"
#include "app/playcheck/HudLayout.h"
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
#include "game/GameTypes.h"
#include "game/hud/UIManager.h"
#include "game/state/SaveManager.h"
#include "tests/support/ShippedGame.h"
#include "tests/support/Support.h"

namespace {

enum class HudState { Guide, PanelClosed, PanelOpen };
const char* Name(HudState s) {
    return s == HudState::Guide ? "guide" : s == HudState::PanelClosed ? "closed" : "open";
}

struct Case {
    int level;
    HudState state;
};

class HudFitTest : public ::testing::TestWithParam<Case>, protected testing_support::ShippedGame {
protected:
    void SetUp() override {
        OpenShippedGame("carpark-hud");
        std::string error;
        ASSERT_TRUE(font.Load(app::FONT, error)) << error;
    }
    void TearDown() override { CloseShippedGame(); }

    // Boots into the level as a player would meet it in that state.
    void Open(const Case& c) {
        std::optional<std::string> text =
            engine::FileSystem::ReadFile(engine::AssetRoot::Path(app::GAME_RECORD));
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
    std::string Faults(const app::Screen& screen) {
        app::PlayFindings findings;
        app::CheckHudLayout(screen, app::HudElementsOn(harness.world(), screen, &font), 0,
                            findings);
        std::string lines;
        for (const app::PlayFinding& f : findings.kept())
            lines += std::string(app::RuleName(f.rule)) + ": " + f.object + ": " + f.figure + "\n";
        return lines;
    }

    engine::FontAtlas font;
};

TEST_P(HudFitTest, EveryPieceFitsTheSafeAreaAndReadsOnEveryScreen) {
    const Case c = GetParam();
    Open(c);
    if (HasFatalFailure())
        return;
    for (const app::Screen& screen : app::HudScreens())
        EXPECT_EQ(Faults(screen), "")
            << "level " << c.level << ", " << Name(c.state) << ", " << screen.name();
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
