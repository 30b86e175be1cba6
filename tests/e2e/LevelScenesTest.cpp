// The game's own assets, booted as the game does: every level scene comes up with its areas, its
// guards and its HUD, logs no error, keeps its tap targets big enough for a finger and shows
// everything a player needs on a portrait screen, with the guide's fingertip on its target.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/AssetRoot.h"
#include "engine/data/BuildList.h"
#include "engine/data/Json.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/GameTypes.h"
#include "game/guards/UnitSelections.h"
#include "game/hud/UIManager.h"
#include "game/levels/GameManager.h"
#include "game/parking/CarParkAreaController.h"
#include "game/state/SaveManager.h"
#include "tests/support/ShippedGame.h"
#include "tests/support/Support.h"

namespace {

// 48 px at 1x is 144 px of the 1080-wide reference layout.
constexpr float MIN_TAP_SIZE = 144;

class LevelScenesTest : public ::testing::TestWithParam<int>,
                        protected testing_support::ShippedGame {
protected:
    void SetUp() override { OpenShippedGame("carpark-e2e"); }
    void TearDown() override { CloseShippedGame(); }

    // A save that asks the boot scene for `level`: the built-in record with that level.
    static void SaveCurrentLevel(int level, bool tutorialDone = false) {
        std::optional<std::string> text =
            engine::FileSystem::ReadFile(engine::AssetRoot::Path("data/GameData.json"));
        ASSERT_TRUE(text);
        engine::Json record = engine::Json::parse(*text);
        record["CurrentLevel"] = level;
        record["isTutuorialDone"] = tutorialDone;
        std::optional<std::string> file = engine::DataFolder::Join(game::SaveManager::FILE_NAME);
        ASSERT_TRUE(file);
        ASSERT_TRUE(engine::FileSystem::WriteFileAtomic(*file, record.dump()));
    }

    engine::Scene& Active() { return *harness.world().scenes().activeScene(); }
    // Every area's tap volume, the next-level area and the gate's post between the HUD's top and
    // bottom pieces on a `width` x `height` screen, each bay finger-sized.
    void ExpectLotInView(const engine::Camera& camera, float width, float height);

    template <class T>
    std::vector<T*> All() {
        std::vector<T*> out;
        for (engine::GameObject* root : Active().roots())
            root->GetComponentsInChildren<T>(out, true);
        return out;
    }

    static std::string Errors() {
        std::string out;
        for (const engine::LogLine& line : engine::Log::Lines())
            if (line.level == engine::LogLevel::Error)
                out += line.text + "\n";
        return out;
    }
};

TEST_P(LevelScenesTest, BootOpensTheSavedLevelWithItsAreasGuardsAndHud) {
    const int level = GetParam();
    SaveCurrentLevel(level);
    ASSERT_TRUE(harness.world().scenes().LoadSceneNow(0));
    harness.StepSeconds(3);

    ASSERT_EQ(Active().buildIndex(), level);
    EXPECT_EQ(Errors(), "");
    game::GameManager* manager = game::GameManager::Instance();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(manager->gameData);
    const game::LevelData& record = manager->gameData->levelData[size_t(level - 1)];

    // Every record has its area; the bought ones and the next for sale are out.
    std::vector<game::CarParkAreaController*> areas = All<game::CarParkAreaController>();
    ASSERT_EQ(areas.size(), record.carParkObjects.size());
    int shown = 0;
    for (game::CarParkAreaController* area : areas)
        shown += area->gameObject().activeInHierarchy();
    EXPECT_EQ(shown, record.startCarAreaCount + 1);

    ASSERT_TRUE(game::UnitSelections::Instance());
    EXPECT_EQ(int(game::UnitSelections::Instance()->unitList.size()),
              manager->gameData->dataFloatAndInts.stickmanCount);

    std::vector<game::UIManager*> huds = All<game::UIManager>();
    ASSERT_EQ(huds.size(), 1u);
    EXPECT_TRUE(huds[0]->enabled());
    auto* scaler = huds[0]->GetComponent<engine::CanvasScaler>();
    ASSERT_TRUE(scaler);
    EXPECT_EQ(scaler->referenceResolution.x, 1080);
    EXPECT_EQ(scaler->referenceResolution.y, 1920);
    EXPECT_EQ(huds[0]->GetComponent<engine::Canvas>()->renderMode,
              engine::RenderMode::ScreenSpaceOverlay);

    bool camera = false;
    for (engine::Camera* c : All<engine::Camera>())
        camera = camera || c->gameObject().tag() == "MainCamera";
    EXPECT_TRUE(camera);
}

TEST_P(LevelScenesTest, EveryHudTapTargetIsFingerSized) {
    ASSERT_TRUE(harness.world().scenes().LoadSceneNow(GetParam()));
    harness.StepFrames(2);
    engine::GameObject* hud = Active().Find("HUD");
    ASSERT_TRUE(hud);
    std::vector<engine::Selectable*> targets;
    std::vector<engine::Button*> buttons;
    std::vector<engine::Toggle*> toggles;
    hud->GetComponentsInChildren(buttons, true);
    hud->GetComponentsInChildren(toggles, true);
    targets.insert(targets.end(), buttons.begin(), buttons.end());
    targets.insert(targets.end(), toggles.begin(), toggles.end());
    EXPECT_GE(targets.size(), 8u);  // three upgrades, the handle, the gear, mute, two switches
    for (engine::Selectable* target : targets) {
        auto* rect = target->GetComponent<engine::RectTransform>();
        ASSERT_TRUE(rect) << target->gameObject().path();
        EXPECT_GE(rect->sizeDelta.x, MIN_TAP_SIZE) << target->gameObject().path();
        EXPECT_GE(rect->sizeDelta.y, MIN_TAP_SIZE) << target->gameObject().path();
    }
}

// On portrait phones (the reference 1080 x 1920, a 9:19.5 and a 9:21 one) every area, the
// next-level area and the gate are in view between the money pill and the panel's handle, and
// each bay is wide enough to tap.
TEST_P(LevelScenesTest, TheWholeLotIsInViewAndEveryBayIsFingerSized) {
    ASSERT_TRUE(harness.world().scenes().LoadSceneNow(GetParam()));
    harness.StepFrames(2);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    for (const auto& [width, height] : {std::pair{1080, 1920}, {1170, 2532}, {1080, 2520}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        harness.world().SetScreen(width, height, 420);
        ExpectLotInView(*camera, float(width), float(height));
    }
}

void LevelScenesTest::ExpectLotInView(const engine::Camera& camera, float width, float height) {
    // The HUD's layout is 1080 units wide on a portrait phone: the money pill's bottom edge is 175
    // units from the top, the closed panel's handle's top 160 from the bottom.
    const float unit = width / 1080;
    const float TOP = height - 175 * unit, BOTTOM = 160 * unit;
    auto inView = [&](const engine::GameObject& object, engine::Vector3 local) {
        engine::Vector3 p = camera.WorldToScreenPoint(object.transform().TransformPoint(local));
        EXPECT_TRUE(p.z > 0 && p.x >= 0 && p.x <= width && p.y >= BOTTOM && p.y <= TOP)
            << object.path() << " at (" << local.x << ", " << local.z << ") shows at " << p.x
            << ", " << p.y;
        return p;
    };
    std::vector<engine::GameObject*> volumes;
    for (game::CarParkAreaController* area : All<game::CarParkAreaController>())
        volumes.push_back(&area->transform().GetChild(0)->gameObject());
    volumes.push_back(Active().Find("NextLevelArea"));
    for (engine::GameObject* volume : volumes) {
        ASSERT_TRUE(volume);
        engine::Vector3 half{1.0f, 0, 2.0f};
        auto* box = volume->GetComponent<engine::BoxCollider>();
        if (box)
            half = box->size * 0.5f;
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                inView(*volume, {sx * half.x, 0, sz * half.z});
        if (box) {
            // Across the middle of the volume's top face, the first thing a finger meets.
            const float top = box->center.y + half.y;
            float across =
                inView(*volume, {half.x, top, 0}).x - inView(*volume, {-half.x, top, 0}).x;
            EXPECT_GE(across, MIN_TAP_SIZE * unit) << volume->path();
        }
    }
    engine::GameObject* post = Active().Find("Gate/Post");
    ASSERT_TRUE(post);
    inView(*post, {-0.2f, 0, 0});
    inView(*post, {0.2f, 0, 0});
}

// A first game: the guide's hand glides to area 1 and its fingertip (the top of the index
// finger, however the hand is turned and pulsing) is on the area's tap volume.
TEST_F(LevelScenesTest, TheGuidesFingertipRestsOnAreaOne) {
    ASSERT_TRUE(harness.world().scenes().LoadSceneNow(0));
    harness.StepSeconds(3);
    ASSERT_EQ(Active().buildIndex(), 1);
    engine::GameObject* hand = Active().Find("HUD/TutorialHand");
    engine::GameObject* index = Active().Find("HUD/TutorialHand/Pose/Fill/Index");
    engine::GameObject* volume = Active().Find("Areas/Area1/Coll");
    ASSERT_TRUE(hand && index && volume);
    EXPECT_TRUE(hand->activeInHierarchy());
    engine::Vector3 corners[4];
    index->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    const engine::Vector3 tip = (corners[1] + corners[2]) * 0.5f;  // top left, top right
    const engine::Vector3 target =
        engine::Camera::main()->WorldToScreenPoint(volume->transform().position());
    EXPECT_NEAR(tip.x, target.x, 1.0f);
    EXPECT_NEAR(tip.y, target.y, 1.0f);
    EXPECT_EQ(Errors(), "");
}

// Once the tutorial is done (the panel is hidden until then), the gear opens the panel with the
// settings; the mute button and the panel's sound switch show the same setting whichever is
// tapped.
TEST_P(LevelScenesTest, GearOpensTheSettingsAndBothSoundSwitchesAgree) {
    SaveCurrentLevel(GetParam(), true);
    ASSERT_TRUE(harness.world().scenes().LoadSceneNow(0));
    harness.StepSeconds(1);
    engine::Scene& scene = Active();
    auto* gear = scene.Find("HUD/SettingsButton")->GetComponent<engine::Button>();
    auto* mute = scene.Find("HUD/MuteButton")->GetComponent<engine::Toggle>();
    auto* sound = scene.Find("HUD/UpgradePanel/Settings/Sound")->GetComponent<engine::Toggle>();
    engine::GameObject* panel = scene.Find("HUD/UpgradePanel");
    ASSERT_TRUE(gear && mute && sound && panel);
    const float closed = panel->transform().localPosition().y;

    gear->Click();
    harness.StepSeconds(1);
    EXPECT_GT(panel->transform().localPosition().y, closed + 400);  // slid up into view

    mute->SetIsOn(false);
    EXPECT_FALSE(sound->isOn());
    sound->SetIsOn(true);
    EXPECT_TRUE(mute->isOn());
    EXPECT_EQ(Errors(), "");
}

// The gear and the guide's end both toggle the panel: a gear pressed while the guide hides the
// panel must not make the guide's end close it. Hidden with the panel, the gear cannot be
// pressed, and the guide's end leaves the panel open and shows the gear again.
TEST_F(LevelScenesTest, TheGuidesEndOpensThePanelWhateverWasPressedBefore) {
    ASSERT_TRUE(harness.world().scenes().LoadSceneNow(0));
    harness.StepSeconds(3);
    ASSERT_EQ(Active().buildIndex(), 1);
    engine::GameObject* gear = Active().Find("HUD/SettingsButton");
    ASSERT_TRUE(gear);
    EXPECT_FALSE(gear->activeInHierarchy());
    gear->GetComponent<engine::Button>()->Click();
    harness.StepSeconds(1);

    game::GameManager::Instance()->gameData->dataFloatAndInts.totalMoney = 150;
    harness.StepFrames(2);
    for (game::CarParkAreaController* area : All<game::CarParkAreaController>())
        if (area->carParkObjects->carParkID == 3)
            area->BuyCarArea();
    harness.StepSeconds(1);
    game::UIManager* hud = game::UIManager::Instance();
    EXPECT_TRUE(game::GameManager::Instance()->gameData->isTutuorialDone);
    EXPECT_TRUE(hud->upgradePanelOpen());
    EXPECT_EQ(hud->gameobjects.UpgradePanel->GetComponent<engine::Animator>()->currentStateName(),
              "Open");
    EXPECT_TRUE(gear->activeInHierarchy());
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScenesTest, ::testing::Values(1, 2, 3));

}  // namespace
