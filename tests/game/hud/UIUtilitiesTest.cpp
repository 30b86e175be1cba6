// The pointer-over flag of a HUD element, driven by the pointer step.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/UIUtilities.h"
#include "tests/game/GameTestSupport.h"

// Moves a pointer across a 200 by 200 panel on a 1080 by 1920 screen and checks that the static
// flag and the log change only when the pointer enters or leaves. Each move is queued and takes
// effect in the next step.
TEST(UIUtilitiesTest, TheFlagFollowsThePointerOverItsElement) {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    testing_support::WorldHarness h;
    h.world().SetScreen(1080, 1920, 420);
    engine::GameObject* canvas = h.world().CreateGameObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* panel = h.world().CreateGameObject("Panel", &canvas->transform());
    panel->AddComponent<engine::RectTransform>()->sizeDelta = {200, 200};
    panel->AddComponent<engine::Image>();
    panel->AddComponent<game::UIUtilities>();
    // The flag is static and outlives any one world, so a value left by an earlier test would
    // spoil the first check.
    game::UIUtilities::mouse_over = false;

    auto moveTo = [&](engine::Vector2 at) {
        h.world().input().Queue({engine::PointerAction::Move, at});
        h.Step();
    };
    moveTo({100, 100});
    EXPECT_FALSE(game::UIUtilities::mouse_over);
    moveTo({540, 960});
    EXPECT_TRUE(game::UIUtilities::mouse_over);
    EXPECT_EQ(engine::Log::Count("sa"), 1);
    // 20 to the right and 10 down from the last point is still over the panel, so no second entry
    // is logged.
    moveTo({560, 950});
    EXPECT_EQ(engine::Log::Count("sa"), 1);
    moveTo({100, 100});
    EXPECT_FALSE(game::UIUtilities::mouse_over);
    EXPECT_EQ(engine::Log::Count("as"), 1);
    EXPECT_EQ(testing_support::LoggedLevels("sa"), std::vector{engine::LogLevel::Debug});
    EXPECT_EQ(testing_support::LoggedLevels("as"), std::vector{engine::LogLevel::Debug});
}
