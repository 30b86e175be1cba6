// The local publisher kit: readiness on a later frame, notifications logged and appended.
#include <gtest/gtest.h>

#include <fstream>

#include "game/kit/PublisherKit.h"
#include "tests/game/GameTestSupport.h"

using game::PublisherKit;

namespace {

// Checks the kit's two duties: a ready event raised once, on the step after Initialize, and level
// notifications that go to both the log and a file with one JSON object per line. Waiter counts
// the ready calls it gets, which shows repeated or missed ones.
struct Waiter : engine::Component {
    int calls = 0;
    void OnReady() { ++calls; }
};

class PublisherKitTest : public game_testing::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        h.SetScenes({[](engine::Scene&) {}});
        h.world().scenes().LoadSceneNow(0);
    }
    testing_support::WorldHarness h;
};

}  // namespace

TEST_F(PublisherKitTest, TurnsReadyOnTheNextFrameAndCallsLiveListenersOnce) {
    PublisherKit& kit = PublisherKit::Current();
    auto* stays = h.world().CreateGameObject("stays")->AddComponent<Waiter>();
    auto* goes = h.world().CreateGameObject("goes")->AddComponent<Waiter>();
    kit.OnReady.AddListener(stays, &Waiter::OnReady);
    kit.OnReady.AddListener(goes, &Waiter::OnReady);
    h.Step();  // nothing happens before Initialize
    EXPECT_FALSE(kit.ready());
    kit.Initialize();
    // A second call before the kit is ready must not lead to a second event; the count stays at 1.
    kit.Initialize();
    EXPECT_FALSE(kit.ready());
    // Destroyed while the event is pending, so the kit must pass over this listener and still
    // reach the other.
    engine::Destroy(&goes->gameObject());
    h.Step();
    EXPECT_TRUE(kit.ready());
    EXPECT_EQ(stays->calls, 1);
    h.StepFrames(3);
    EXPECT_EQ(stays->calls, 1);
}

TEST_F(PublisherKitTest, NotificationsAreLoggedAndAppendedAsJsonLines) {
    PublisherKit& kit = PublisherKit::Current();
    int done = 0;
    // 2 to the power of 40 does not fit in 32 bits, and a null callback must be accepted.
    kit.LevelStarted(int64_t(1) << 40, nullptr, "");
    kit.LevelCompleted(
        7, [&] { ++done; }, "a \"quoted\"\n text");
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(engine::Log::Contains("[PublisherKit] LevelStarted 1099511627776"));
    EXPECT_TRUE(engine::Log::Contains("[PublisherKit] LevelCompleted 7"));
    std::ifstream in(In(PublisherKit::EVENTS_FILE_NAME));
    std::string first, second, rest;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, R"({"event":"LevelStarted","level":1099511627776,"customData":""})");
    // The newline is written as an escape, which keeps the event on one line.
    EXPECT_EQ(second, R"({"event":"LevelCompleted","level":7,"customData":"a \"quoted\"\n text"})");
    EXPECT_FALSE(std::getline(in, rest));
}
