// Scripts and the bot touch only what a finger can: on the screen, drawn, pressable, on top.
#include <gtest/gtest.h>

#include "app/AssetPaths.h"
#include "app/Game.h"
#include "app/LevelRun.h"
#include "engine/core/Log.h"
#include "engine/data/AssetStore.h"
#include "engine/data/RecordJson.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/GameManager.h"
#include "game/state/SaveManager.h"
#include "tests/engine/platform/TempDataFolder.h"
#include "tests/support/Support.h"
#include "tools/autoplay/ScreenPoints.h"

namespace {

// Plays scripts against the real game: OpenLevel2 saves a prepared record in the temporary folder
// and boots from it, then GuardsAfter runs a script and reads the result from the live level.
class ScriptOnTheShippedLevel : public engine::TempDataFolder {
protected:
    // Level 2 with the guide done (its upgrade panel starts closed) and money for any upgrade.
    void OpenLevel2() {
        world = app::MakeGameWorld();
        ASSERT_TRUE(world);
        auto builtIn = world->Service<engine::AssetStore>().Load<game::GameData>(app::GAME_RECORD);
        ASSERT_TRUE(builtIn);
        game::GameData record = app::LevelStartRecord(*builtIn, 2);
        // With this much money the price can't be what stops an upgrade, so an unchanged guard
        // count points at the click itself.
        record.dataFloatAndInts.totalMoney = 100000;
        // The save has to be on disk before scene 0 loads, because the boot picks the level from
        // it.
        ASSERT_TRUE(engine::FileSystem::WriteFileAtomic(In(game::SaveManager::FILE_NAME),
                                                        engine::WriteRecordJson(record)));
        ASSERT_TRUE(world->scenes().LoadSceneNow(0));
    }
    // Plays `script` until `seconds` of game time; the guards the record holds then.
    int GuardsAfter(const char* script, double seconds) {
        std::string error;
        auto parsed = engine::ScriptedInput::Parse(script, "s", error);
        EXPECT_TRUE(parsed) << error;
        // The runner is new in each call but the world is not, so a second call carries on from
        // the state the first one left.
        engine::HeadlessRunner runner(*world);
        runner.SetScript(*parsed);
        // Turns the path written in a script into a point on the screen; a target out of a
        // finger's reach ends in a warning and no click.
        runner.SetTargetResolver(autoplay::ResolveScriptTarget);
        runner.Run({seconds, -1});
        game::GameManager* level = game::GameManager::Instance();
        EXPECT_TRUE(level && level->gameData);
        // EXPECT doesn't leave the function, so the pointers are tested again before use. The -1
        // equals no guard count the test expects, so the caller's comparison fails too.
        return level && level->gameData ? level->gameData->dataFloatAndInts.stickmanCount : -1;
    }

    std::unique_ptr<engine::World> world;
};

// Both halves press the same button in the same world. Shut away, it leaves the record at 1 guard;
// after the panel is opened, the same click brings it to 2.
TEST_F(ScriptOnTheShippedLevel, TheAddButtonOfTheClosedPanelIsOutOfReachUntilThePanelOpens) {
    OpenLevel2();
    EXPECT_EQ(GuardsAfter("2 click HUD/UpgradePanel/AddButton\n", 3), 1);
    EXPECT_TRUE(engine::Log::Contains(
        "'HUD/UpgradePanel/AddButton' cannot be reached now (it is off the screen)"))
        << "a warning, and nothing happens";

    // Drops the warning the first half provoked, which would otherwise break the zero count at the
    // end.
    engine::Log::Clear();
    // The two seconds between the clicks give the panel time to bring its buttons onto the screen.
    EXPECT_EQ(GuardsAfter("3 click HUD/UpgradePanel/OpenPanelButton\n"
                          "5 click HUD/UpgradePanel/AddButton\n",
                          6),
              2);
    EXPECT_EQ(engine::Log::Count("cannot be reached"), 0);
}

// A button in the middle of an overlay canvas, and what keeps a finger from it.
struct ButtonOnCanvas {
    ButtonOnCanvas() {
        engine::GameObject* root = h.world().CreateGameObject("Canvas");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::CanvasScaler>();
        root->AddComponent<engine::Canvas>();
        // Must be set before MakeImage is called, which hangs each new image under it.
        canvas = &root->transform();
        // The Button shares its object with the Image from MakeImage; the transparent case fades
        // that very Image.
        button = MakeImage("Button", {0, 0})->gameObject().AddComponent<engine::Button>();
    }
    // Images become siblings under the canvas, each 200 by 200 and placed from its middle. A later
    // sibling is drawn over an earlier one, which is how "Cover" hides the button: moved 50 aside,
    // it spans -50 to 150 and still lies over the button's centre.
    engine::Image* MakeImage(const char* name, engine::Vector2 at) {
        engine::GameObject* object = h.world().CreateGameObject(name, canvas);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->anchoredPosition = at;
        rect->sizeDelta = {200, 200};
        return object->AddComponent<engine::Image>();
    }

    testing_support::WorldHarness h;
    engine::Transform* canvas = nullptr;
    engine::Button* button = nullptr;
};

TEST(ButtonReach, OnlyAPressableButtonDrawnOnTopOnTheScreenIsReached) {
    const struct {
        const char* name;
        std::function<void(ButtonOnCanvas&)> change;
        const char* why;  // none: reached
    } cases[] = {
        {"as it is", [](ButtonOnCanvas&) {}, nullptr},
        {"with a label on it",
         [](ButtonOnCanvas& t) {
             // Created as a sibling on top, then made a child of the button: an element's own
             // children don't count as covering it.
             t.MakeImage("Label", {0, 0})->transform().SetParent(&t.button->transform());
         },
         nullptr},
        {"below the screen",
         [](ButtonOnCanvas& t) {
             // The screen's middle is at height 960. At one unit per pixel, a centre 1100 lower is
             // at -140, and the button spans -240 to -40, wholly below the edge.
             t.button->GetComponent<engine::RectTransform>()->anchoredPosition = {0, -1100};
         },
         "is off the screen"},
        {"inactive", [](ButtonOnCanvas& t) { t.button->gameObject().SetActive(false); },
         "is inactive"},
        {"not interactable", [](ButtonOnCanvas& t) { t.button->interactable = false; },
         "is not interactable"},
        {"fully transparent",
         [](ButtonOnCanvas& t) { t.button->GetComponent<engine::Image>()->color.a = 0; },
         "is not drawn"},
        {"under another image",
         [](ButtonOnCanvas& t) {
             t.MakeImage("Cover", {50, 0});
         },
         "is covered by another element"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new canvas for each case keeps changes such as the cover or the inactive button from
        // reaching the next one.
        ButtonOnCanvas t;
        c.change(t);
        // One frame runs with the change in place before the reach is asked, so the answer rests
        // on an up-to-date layout.
        t.h.Step();
        const autoplay::Reach reach = autoplay::ReachButton(*t.button);
        if (!c.why) {
            ASSERT_TRUE(reach.point) << reach.why;
            // A reached button is touched in its middle, here the middle of a 1080 by 1920 screen.
            EXPECT_NEAR(reach.point->x, 540, 0.5f);
            EXPECT_NEAR(reach.point->y, 960, 0.5f);
        } else {
            EXPECT_FALSE(reach.point);
            EXPECT_STREQ(reach.why, c.why);
        }
    }
}

TEST(ObjectReach, AnObjectIsTouchedWhereTheMainCameraShowsItOnTheScreen) {
    testing_support::WorldHarness h;
    engine::GameObject* eye = h.world().CreateGameObject("Eye");
    // The tag is what makes this the main camera. It stays at the origin looking along +z, so the
    // object at z 10 is straight ahead and the one at -10 behind.
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();
    // At 40 sideways and 10 ahead the object is about 76 degrees off the viewing direction: in
    // front of the camera, yet outside the picture.
    const struct {
        engine::Vector3 at;
        bool active;
        const char* why;  // none: reached
    } cases[] = {
        {{0, 0, 10}, true, nullptr},
        {{40, 0, 10}, true, "is off the screen"},
        {{0, 0, -10}, true, "is behind the camera"},
        {{0, 0, 10}, false, "is inactive"},
    };
    for (const auto& c : cases) {
        // Earlier objects stay in the world. The last one stands exactly where the first was
        // reached, so being inactive is the only reason left to refuse it.
        engine::GameObject* object = h.world().CreateGameObject("Object");
        object->transform().SetPosition(c.at);
        object->SetActive(c.active);
        const autoplay::Reach reach = autoplay::ReachObject(*object);
        if (!c.why) {
            ASSERT_TRUE(reach.point) << reach.why;
            EXPECT_NEAR(reach.point->x, 540, 0.5f);
            EXPECT_NEAR(reach.point->y, 960, 0.5f);
        } else {
            EXPECT_FALSE(reach.point) << c.why;
            EXPECT_STREQ(reach.why, c.why);
        }
    }
}

}  // namespace
