/*
 * Checks the JSON text that app::QueryState returns for a world and a query string. Each answer is
 * parsed and then compared field by field or as a whole. The fixture's tests share a game already
 * stepped into its first level, then add objects, a camera or screen insets before asking. The
 * last test does without the fixture, to cover a null world and one with no scene loaded.
 */
#include "app/web/StateQuery.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/Game.h"
#include "engine/core/GameObject.h"
#include "engine/data/Json.h"
#include "engine/render/Camera.h"
#include "tests/engine/platform/TempDataFolder.h"

namespace {

// A parse failure is recorded but does not stop the caller, which goes on with whatever the parser
// left in the result. The world may be null.
engine::Json Ask(engine::World* world, std::string_view what) {
    engine::Json out;
    std::string error;
    EXPECT_TRUE(engine::ParseJson(app::QueryState(world, what), out, error)) << error;
    return out;
}

// The checkout's game, played headless from the boot scene into its first level.
class StateQueryTest : public engine::TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        world = app::MakeGameWorld();
        ASSERT_TRUE(world);
        ASSERT_TRUE(world->scenes().LoadSceneNow(0));
        // Scene 0 is only the boot scene; these 60 steps, one second of game time, bring the game
        // to build index 1 and give the frame count the first test expects.
        for (int i = 0; i < 60; ++i)
            world->Step(1.0 / 60);
    }
    std::unique_ptr<engine::World> world;
};

TEST_F(StateQueryTest, StateTellsSceneRecordAndSavedProgress) {
    engine::Json state = Ask(world.get(), "state");
    EXPECT_EQ(state["scene"]["buildIndex"], 1);
    EXPECT_EQ(state["scene"]["name"], "Level1");
    EXPECT_EQ(state["frames"], 60);
    EXPECT_EQ(state["screen"], engine::Json::parse(R"({"width":1080,"height":1920})"));
    EXPECT_EQ(state["record"]["fakeLevel"], 1);
    EXPECT_EQ(state["record"]["guards"], 1);
    EXPECT_EQ(state["record"]["tutorialDone"], false);
    EXPECT_EQ(state["saveFile"], true);
    EXPECT_EQ(state["levelsStarted"], 1);
    // No step is run between the two queries, so the whole answers can be compared.
    EXPECT_EQ(Ask(world.get(), ""), state) << "an empty query is the state";
}

TEST_F(StateQueryTest, ObjectsHaveScreenPointsThroughTheMainCamera) {
    // The level's own camera steps aside for one placed by the test.
    if (engine::Camera* level = engine::Camera::main())
        level->gameObject().SetActive(false);
    EXPECT_EQ(Ask(world.get(), "object GameManager"),
              engine::Json::parse(R"({"name":"GameManager","found":true})"))
        << "no camera yet, so no screen point";
    EXPECT_EQ(Ask(world.get(), "object NextLevelArea")["found"], false) << "hidden at start";

    engine::GameObject* eye = world->CreateGameObject("Eye");
    eye->SetTag("MainCamera");
    eye->AddComponent<engine::Camera>();
    engine::GameObject* ahead = world->CreateGameObject("Ahead");
    // Straight ahead of the eye, which stays at the origin facing +z, so the point falls
    // mid-screen: 1080 / 2 = 540 and 1920 / 2 = 960, with the depth of 10 as z.
    ahead->transform().SetPosition({0, 0, 10});
    // Has no offset of its own, so it shares its parent's place and is on screen too.
    world->CreateGameObject("Child", &ahead->transform());
    world->CreateGameObject("Behind")->transform().SetPosition({0, 0, -10});

    engine::Json seen = Ask(world.get(), "object Ahead");
    EXPECT_FLOAT_EQ(seen["screen"]["x"].get<float>(), 540);
    EXPECT_FLOAT_EQ(seen["screen"]["y"].get<float>(), 960);
    EXPECT_FLOAT_EQ(seen["screen"]["z"].get<float>(), 10);
    EXPECT_EQ(seen["onScreen"], true);
    EXPECT_EQ(Ask(world.get(), "object Behind")["onScreen"], false);
    EXPECT_EQ(Ask(world.get(), "object Ahead/Child")["onScreen"], true) << "by path";
    EXPECT_EQ(Ask(world.get(), "object Nowhere")["found"], false);

    // Reaches 2 only if the child is listed with a screen point and GameManager with exactly its
    // one component.
    int listed = 0;
    const engine::Json all = Ask(world.get(), "objects");
    for (const engine::Json& entry : all["objects"])
        if (entry["path"] == "Ahead/Child")
            listed += entry.contains("screen") ? 1 : 0;
        else if (entry["path"] == "GameManager")
            listed += entry["components"] == engine::Json::parse(R"(["GameManager"])") ? 1 : 0;
        else if (entry["path"] == "NextLevelArea")
            ADD_FAILURE() << "a hidden object is listed";
    EXPECT_EQ(listed, 2);
}

TEST_F(StateQueryTest, HudListsTheElementsOnTheWorldsOwnScreen) {
    // The third value is the top inset, so the amount's upper edge may reach 1920 - 90 = 1830 at
    // most, with y counted upwards.
    world->SetSafeAreaInsets({0, 0, 90, 60});
    const engine::Json hud = Ask(world.get(), "hud");
    EXPECT_EQ(hud["insets"]["top"], 90);
    // Stays false if the element is missing, so an empty list cannot pass.
    bool pill = false;
    for (const engine::Json& e : hud["elements"])
        if (e["path"] == "HUD/Money/Amount") {
            pill = e["kind"] == "text" && e["worldSpace"] == false && e["textHeight"] > 0;
            // Anchored to the top of the safe area, not of the screen.
            EXPECT_LE(e["y"].get<float>() + e["height"].get<float>(), 1920 - 90);
        }
    EXPECT_TRUE(pill);
}

TEST(StateQuery, AnswersErrorsForNoGameAndUnknownQueries) {
    EXPECT_TRUE(Ask(nullptr, "state").contains("error"));
    auto world = app::MakeGameWorld();
    ASSERT_TRUE(world);
    EXPECT_TRUE(Ask(world.get(), "../../etc/passwd").contains("error"));
    // The world was made but no scene loaded, which the state reports as build index -1 rather
    // than as an error.
    EXPECT_EQ(Ask(world.get(), "state")["scene"]["buildIndex"], -1) << "nothing loaded yet";
}

}  // namespace
