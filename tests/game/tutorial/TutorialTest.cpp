// The first-play guide on the test level.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "tests/game/LevelFileTestSupport.h"

namespace {

class TutorialTest : public game_testing::LevelFileTest {
protected:
    // The money picks the step at which the guide opens: 0 starts it at the tap on area 1, 150 at
    // the purchase of area 3.
    static game::GameData FirstPlay(float money) {
        game::GameData record = PlayedRecord(1, money);
        record.isTutuorialDone = false;
        return record;
    }
    // Looked up on each call. The tests also read the hand after it is switched off, so Find has
    // to return inactive objects too.
    engine::GameObject& Hand() const {
        return *h.world().scenes().activeScene()->Find("Guide/Hand");
    }
    engine::BoxCollider* Volume(int id) const {
        return Area(id)->transform().Find("Coll")->gameObject().GetComponent<engine::BoxCollider>();
    }
    // Needs a main camera, so call it only after OpenLevel.
    static engine::Vector3 ScreenOf(engine::Vector3 world) {
        return engine::Camera::main()->WorldToScreenPoint(world);
    }
};

TEST_F(TutorialTest, TheHandPointsAtArea1UntilTheFirstGuardIsSent) {
    OpenLevel(FirstPlay(0));
    game::TutorialManager* guide = game::TutorialManager::Instance();
    EXPECT_TRUE(guide->isShowingClickArea);
    EXPECT_FALSE(Volume(2)->enabled());
    h.StepSeconds(1.05);
    // Taken after the steps, so that the target and the hand are compared at the same moment.
    const engine::Vector3 target = ScreenOf(Area(1)->transform().Find("Coll")->position());
    EXPECT_NEAR(Hand().transform().position().x, target.x, 0.01f);
    EXPECT_NEAR(Hand().transform().position().y, target.y, 0.01f);
    EXPECT_GT(Hand().transform().localScale().x, 1);  // pulsing
    TapArea(1);
    EXPECT_FALSE(Hand().activeSelf());
    // An exact comparison: hiding the hand must leave it at 1.5, not at whatever size the pulse
    // had reached.
    EXPECT_EQ(Hand().transform().localScale(), engine::Vector3::one() * 1.5f);
    EXPECT_TRUE(game::CarManager::Instance()->itCanStart);
    // Sending the guard lets the cars start but does not finish the tutorial; buying area 3 does,
    // as the next test shows.
    EXPECT_FALSE(Data().isTutuorialDone);
}

TEST_F(TutorialTest, MoneyForArea3MovesTheHandToItsButtonAndBuyingItEndsTheGuide) {
    OpenLevel(FirstPlay(150));
    game::TutorialManager* guide = game::TutorialManager::Instance();
    EXPECT_TRUE(guide->isShowingCarAreaBuy);
    EXPECT_TRUE(Volume(2)->enabled());
    EXPECT_TRUE(game::CarManager::Instance()->itCanStart);
    EXPECT_TRUE(Hand().activeSelf());
    h.StepSeconds(1.05);
    const engine::Vector3 target =
        ScreenOf(Area(3)->transform().Find("BuyArea/Button")->position());
    EXPECT_NEAR(Hand().transform().position().x, target.x, 0.01f);
    EXPECT_GE(Hand().transform().localScale().x, 1.5f);

    // Buys directly instead of tapping the button, so only the guide's reaction is tested here,
    // not the input.
    Area(3)->BuyCarArea();
    h.StepFrames(2);
    EXPECT_TRUE(Data().isTutuorialDone);
    EXPECT_FALSE(Hand().activeSelf());
    game::UIManager* hud = game::UIManager::Instance();
    EXPECT_TRUE(hud->gameobjects.UpgradePanel->activeSelf());
    // The animator gets two more frames to enter its state once the panel is active.
    h.StepFrames(2);
    EXPECT_EQ(hud->gameobjects.UpgradePanel->GetComponent<engine::Animator>()->currentStateName(),
              "Open");
}

TEST_F(TutorialTest, ADoneTutorialLeavesEverythingAlone) {
    OpenLevel(PlayedRecord());
    game::TutorialManager* guide = game::TutorialManager::Instance();
    EXPECT_FALSE(guide->isShowingClickArea);
    EXPECT_TRUE(Volume(2)->enabled());
    EXPECT_TRUE(Hand().activeSelf());
    // A scale of exactly one shows that no pulse has touched the hand.
    EXPECT_EQ(Hand().transform().localScale(), engine::Vector3::one());
}

}  // namespace
