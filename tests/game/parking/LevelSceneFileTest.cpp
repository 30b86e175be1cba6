// A level scene file with the gameplay components as a level author writes them: it loads without
// errors, and the roster, the areas and the HUD come up from the saved record.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Layers.h"
#include "engine/data/SceneFile.h"
#include "tests/game/GameplayTestSupport.h"

namespace {

class LevelSceneFileTest : public game_testing::GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        namespace fs = std::filesystem;
        fs::create_directories(assets + "/scenes");
        fs::create_directories(assets + "/templates");
        fs::copy_file("tests/game/scenes/GameplayLevel.json", assets + "/scenes/Level.json");
        fs::copy_file("tests/game/scenes/Guard.json", assets + "/templates/Guard.json");
        fs::copy_file("tests/game/scenes/Car.json", assets + "/templates/Car.json");
    }
};

}  // namespace

TEST_F(LevelSceneFileTest, ALevelWithGuardsAreasAndHudComesUp) {
    game::GameData record = game_testing::MakeRecord();
    record.dataFloatAndInts.stickmanCount = 2;
    record.dataFloatAndInts.totalMoney = 120;
    record.isTutuorialDone = true;
    SetBuiltIn(record);
    engine::Layers::SetName(8, "Ground");
    Open([](game_testing::GameplayScene& s) {
        ASSERT_TRUE(engine::LoadSceneFile("scenes/Level.json", s.scene));
        s.AddHud();
    });
    for (const engine::LogLine& line : engine::Log::Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;

    game::UpgradeManager* upgrades = game::UpgradeManager::Instance();
    ASSERT_EQ(upgrades->stickmanControllers.size(), 2u);
    EXPECT_EQ(upgrades->stickmanGridPoints.size(), 8u);
    h.StepSeconds(6);
    for (const auto& guard : upgrades->stickmanControllers) {
        EXPECT_NEAR(engine::Vector3::Distance(guard->transform().position(), guard->startPos), 0,
                    0.15f);
        EXPECT_EQ(guard->GetComponentInChildren<engine::Animator>()->currentStateName(), "Idle");
    }
    EXPECT_EQ(game::UnitSelections::Instance()->unitListEmpty.size(), 2u);

    EXPECT_EQ(Find<engine::Text>("Areas/Area2/Reserved/Money")->text, "$75");
    EXPECT_EQ(Find<engine::Text>("Areas/Area3/BuyArea/Button/Price")->text, "$100");
    EXPECT_TRUE(Find<engine::Button>("Areas/Area3/BuyArea/Button")->interactable);
    EXPECT_EQ(Find<engine::Text>("HUD/Money")->text, "120");
    EXPECT_EQ(Find<engine::Text>("HUD/AddLevel")->text, "Lvl.2");
    EXPECT_EQ(Find<engine::Text>("HUD/AddPrice")->text, "$100");
}
