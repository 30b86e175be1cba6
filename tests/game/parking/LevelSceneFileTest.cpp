// A level scene file with the gameplay components as a level author writes them: it loads without
// errors, and the roster, the areas and the HUD come up from the saved record.
#include <gtest/gtest.h>

#include "tests/game/LevelFileTestSupport.h"

namespace {

using LevelSceneFileTest = game_testing::LevelFileTest;

}  // namespace

TEST_F(LevelSceneFileTest, ALevelWithGuardsAreasAndHudComesUp) {
    OpenLevel(PlayedRecord(2, 120));
    ExpectNoErrors();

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
