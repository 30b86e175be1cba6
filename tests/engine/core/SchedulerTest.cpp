// Routines and delayed calls against the simulated clock.
#include <gtest/gtest.h>

#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "tests/support/Support.h"

using namespace engine;

namespace {
struct Timed : Component {
    std::vector<double> saves;
    std::vector<std::string> marks;
    void SaveData() { saves.push_back(Time::time()); }
    // Ties a name to a method, which is how the calls by name below find SaveData. A name that is
    // not listed here is logged and not scheduled.
    static void Operations(auto& r) { r("SaveData", &Timed::SaveData); }
    Coroutine Waits() {
        co_await WaitForSeconds{1.0f};
        // The time is kept in rounded tenths of a second: 1.24 gives int(12.4 + 0.5), so "game
        // 12".
        marks.push_back("game " + std::to_string(int(Time::time() * 10 + 0.5)));
        co_await WaitForSecondsRealtime{1.0f};
        marks.push_back("real " + std::to_string(int(Time::realtimeSinceStartup() * 10 + 0.5)));
    }
};
}  // namespace

class Scheduling : public ::testing::Test {
protected:
    void SetUp() override {
        h.SetScenes({[](Scene&) {}});
        h.world().scenes().LoadSceneNow(0);
        t = h.world().CreateGameObject("t")->AddComponent<Timed>();
    }
    testing_support::WorldHarness h;
    Timed* t = nullptr;
};

TEST_F(Scheduling, RepeatingCallByNameFirstAfterDelayThenEveryPeriod) {
    double start = h.world().clock().timeAsDouble();
    t->InvokeRepeating("SaveData", 0.1f, 1.0f);
    // Calls fall due at 0.1, 1.1, 2.1 and 3.1 s, four within 3.2 s. Each may come up to one 0.01 s
    // step late, hence the tolerance of 0.011.
    h.StepSeconds(3.2, 0.01);
    ASSERT_EQ(t->saves.size(), 4u);
    EXPECT_NEAR(t->saves[0] - start, 0.1, 0.011);
    EXPECT_NEAR(t->saves[1] - start, 1.1, 0.011);
    EXPECT_NEAR(t->saves[3] - start, 3.1, 0.011);
    t->CancelInvoke("SaveData");
    // Long enough for the calls due at 4.1 and 5.1 s, had they not been cancelled.
    h.StepSeconds(2);
    EXPECT_EQ(t->saves.size(), 4u);
}

TEST_F(Scheduling, UnknownOperationIsLoggedNotCalled) {
    t->Invoke("NoSuchThing", 0);
    EXPECT_TRUE(engine::Log::Contains("NoSuchThing"));
    EXPECT_FALSE(t->IsInvoking("NoSuchThing"));
}

TEST_F(Scheduling, GameAndRealWaitsFollowTheirOwnClocks) {
    h.world().clock().SetTimeScale(0.5f);
    t->StartCoroutine(t->Waits());
    h.StepSeconds(1.9, 0.1);  // 0.95 s of game time
    EXPECT_TRUE(t->marks.empty());
    h.StepSeconds(0.2, 0.1);  // game time 1.05
    ASSERT_EQ(t->marks.size(), 1u);
    // The second wait began when the first ended. One real second completes it, though game time
    // moves by only 0.5 s.
    h.StepSeconds(1.0, 0.1);
    ASSERT_EQ(t->marks.size(), 2u);
}

TEST_F(Scheduling, RoutinesStopWhenTheObjectIsDeactivated) {
    t->StartCoroutine(t->Waits());
    // Switched off and on again before any frame runs: being active again must not bring the
    // routine back. Three seconds would cover both of its waits.
    t->gameObject().SetActive(false);
    t->gameObject().SetActive(true);
    h.StepSeconds(3);
    EXPECT_TRUE(t->marks.empty());
}
