// The money collect effect: the flight to the icon and the amount added 0.3 s after each payout.
#include <gtest/gtest.h>

#include "engine/platform/Haptics.h"
#include "game/hud/UICollectMoneyEffect.h"
#include "tests/game/LevelFileTestSupport.h"

namespace {

class CollectMoneyTest : public game_testing::LevelFileTest {
protected:
    void SetUp() override {
        LevelFileTest::SetUp();
        OpenLevel(PlayedRecord(1, 0), HoldCars);
        effect = engine::FindObjectOfType<game::UICollectMoneyEffect>();
        ASSERT_TRUE(effect);
        money = &Find<game::UIManager>("HUD")->transforms.moneyParent->transform();
        icon = &Find<game::UIManager>("HUD")->transforms.moneyIconPos->transform();
    }
    game::UICollectMoneyEffect* effect = nullptr;
    engine::Transform* money = nullptr;
    engine::Transform* icon = nullptr;
};

TEST_F(CollectMoneyTest, APayoutAddsItsAmount03LaterAndTheMoneyReachesTheIconAt065) {
    engine::Haptics::ResetRecord();
    effect->Collect({-8, 0, 6}, 75);
    EXPECT_TRUE(money->gameObject().activeSelf());
    EXPECT_EQ(money->parent(), icon);
    EXPECT_EQ(engine::Haptics::requestCount(), 1);  // the vibration switch is on
    // The tolerance is 0.025 s, a frame and a half at 60 frames a second, since the change is only
    // seen after a whole step.
    EXPECT_NEAR(StepUntil([&] { return Counters().totalMoney > 0; }), 0.3, 1.5 / 60);
    EXPECT_FLOAT_EQ(Counters().totalMoney, 75);
    // 0.3 + 0.4 = 0.7 s after the payout, just past the arrival at 0.65 s. The money is then
    // hidden by its zero scale, while its object stays active.
    h.StepSeconds(0.4);
    EXPECT_LT(engine::Vector3::Distance(money->position(), icon->position()), 1e-3f);
    EXPECT_EQ(money->localScale(), engine::Vector3::zero());
    EXPECT_TRUE(money->gameObject().activeSelf());
}

TEST_F(CollectMoneyTest, TwoPayoutsCountIndependently) {
    effect->Collect({-8, 0, 6}, 50);
    h.StepSeconds(0.1);
    effect->Collect({0, 0, 6}, 100);
    // 0.1 s of the first payout's 0.3 s has passed. A second Collect that restarted a shared delay
    // would make this 0.3.
    EXPECT_NEAR(StepUntil([&] { return Counters().totalMoney > 0; }), 0.2, 1.5 / 60);
    EXPECT_FLOAT_EQ(Counters().totalMoney, 50);
    EXPECT_NEAR(StepUntil([&] { return Counters().totalMoney > 50; }), 0.1, 1.5 / 60);
    EXPECT_FLOAT_EQ(Counters().totalMoney, 150);
}

TEST_F(CollectMoneyTest, APayoutDuringAFlightFliesFromItsOwnPointAndStaysInSightToTheIcon) {
    effect->Collect({-8, 0, 6}, 50);
    h.StepSeconds(0.4);  // the first flight is well under way, and fast by now
    const engine::Vector3 at{0, 0, 6};
    effect->Collect(at, 100);
    const engine::Vector3 start = money->position();
    float toIcon = engine::Vector3::Distance(start, icon->position());
    for (int frame = 0; toIcon > 1e-3f; ++frame) {
        ASSERT_LT(frame, 60) << "the money never reached the icon";
        h.Step();
        const float now = engine::Vector3::Distance(money->position(), icon->position());
        ASSERT_LE(now, toIcon + 1e-3f)
            << "the money jumped back, " << frame << " frames after the payout";
        // The first flight was due to end 0.65 - 0.4 = 0.25 s into this one; its zero scale must
        // not hide the money halfway.
        ASSERT_TRUE(now < 1e-3f || money->localScale() == engine::Vector3::one())
            << "the money vanished " << now << " from the icon";
        toIcon = now;
    }
    const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(at);
    EXPECT_NEAR(start.x, screen.x, 0.5f);
    EXPECT_NEAR(start.y, screen.y, 0.5f);
}

TEST_F(CollectMoneyTest, TheMoneyStartsOverThePayoutsScreenPoint) {
    const engine::Vector3 at{0, 0, 6};
    effect->Collect(at, 10);
    const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(at);
    // The test HUD is an overlay: a world position on it is a screen position.
    EXPECT_NEAR(money->position().x, screen.x, 0.5f);
    EXPECT_NEAR(money->position().y, screen.y, 0.5f);
}

}  // namespace
