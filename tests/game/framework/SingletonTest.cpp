// The instance rule: found once, remembered, found again after a scene change; duplicates refused.
#include <gtest/gtest.h>

#include "game/framework/Singleton.h"
#include "tests/support/Support.h"

using namespace engine;

namespace {

struct Manager : game::Singleton<Manager> {
    int id = 0;
};
struct OtherManager : game::Singleton<OtherManager> {};

// A scene with one Manager per given id (0 for none).
std::function<void(Scene&)> SceneWith(std::vector<int> ids) {
    return [ids](Scene& s) {
        for (int id : ids)
            World::Current()
                .CreateGameObject("m" + std::to_string(id), s)
                ->AddComponent<Manager>()
                ->id = id;
    };
}

class SingletonTest : public ::testing::Test {
protected:
    testing_support::WorldHarness h;
};

}  // namespace

TEST_F(SingletonTest, RemembersTheManagerAndFindsTheNewOneAfterASceneChange) {
    h.SetScenes({SceneWith({1}), SceneWith({2})});
    h.world().scenes().LoadSceneNow(0);
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 1);
    // A second active manager now would be found by a search: none happens while the first lives.
    h.world().CreateGameObject("late")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_FALSE(Log::Contains("[Singleton]"));

    h.world().scenes().LoadSceneAsync(1);
    h.Step();
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance()->id, 2);
}

TEST_F(SingletonTest, DuplicatesLogOnceYieldNoneThenTheStoredOne) {
    h.SetScenes({SceneWith({1, 2})});
    h.world().scenes().LoadSceneNow(0);
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(Log::Count("[Singleton] Something went really wrong  - there should never be more "
                         "than 1 singleton! Reopening the Init scene and destroying all instances"),
              1);
    Manager* second = Manager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->id, 1);
    EXPECT_EQ(Log::Count("[Singleton]"), 1);
    // Nothing was destroyed and no scene was reloaded.
    std::vector<Manager*> all;
    h.world().FindObjectsOfType(all);
    EXPECT_EQ(all.size(), 2u);
}

TEST_F(SingletonTest, InactiveOrMissingManagersAreNotFoundAndEachAccessSearchesAgain) {
    h.SetScenes({SceneWith({})});
    h.world().scenes().LoadSceneNow(0);
    EXPECT_EQ(Manager::Instance(), nullptr);
    GameObject* go = h.world().CreateGameObject("m");
    go->SetActive(false);
    go->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), nullptr);
    go->SetActive(true);
    EXPECT_EQ(Manager::Instance(), go->GetComponent<Manager>());
    EXPECT_EQ(OtherManager::Instance(), nullptr);  // each type has its own instance
}

TEST_F(SingletonTest, ADestroyedManagerCountsAsNone) {
    h.SetScenes({SceneWith({1})});
    h.world().scenes().LoadSceneNow(0);
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    Destroy(&m->gameObject());
    h.Step();
    EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST(SingletonNoWorld, YieldsNone) {
    EXPECT_EQ(Manager::Instance(), nullptr);
}
