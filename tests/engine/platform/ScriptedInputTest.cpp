/*
 * Checks the text form of input scripts and how they are played. Parse turns lines of time, action
 * and target into events, or returns nothing and fills in an error. HeadlessRunner then steps a
 * world by a fixed time and hands over each event as mouse input once the clock reaches it, asking
 * a resolver for the point when the event names an object. A recording component in the world
 * notes what game code sees, so the playback tests cover the whole way from text to Input.
 */
#include "engine/platform/ScriptedInput.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/HeadlessRunner.h"
#include "tests/support/Support.h"

using namespace engine;

TEST(ScriptedInput, ParsesEventsAndComments) {
    std::string error;
    auto s = ScriptedInput::Parse(
        "# tap twice\n0.5 tap 10 20\n\n1 press 1.5 -2 # held\n1.25 release .5 4.\n", "s.txt",
        error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->events().size(), 3u);
    EXPECT_EQ(s->events()[0].action, ScriptAction::Tap);
    EXPECT_EQ(s->events()[1].point, (Vector2{1.5f, -2}));
    EXPECT_EQ(s->events()[2].point, (Vector2{0.5f, 4}));
    EXPECT_EQ(s->events()[2].line, 5);
}

TEST(ScriptedInput, MalformedLinesNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"x tap 1 2", "s.txt:1: expected a time"},
        {"1 jump 1 2", "s.txt:1: unknown action 'jump'"},
        {"1 tap 1", "s.txt:1: 'tap' needs a screen point"},
        {"1 tap 1 2 3", "s.txt:1: 'tap' needs a screen point"},
        {"2 tap 1 2\n1 tap 1 2", "s.txt:2: times must not decrease"},
        {"-1 tap 1 2", "s.txt:1: expected a time"},
        {"1 tap nan 2", "s.txt:1: 'tap' needs a screen point"},
        {"0x10 tap 1 2", "s.txt:1: expected a time"},
        {"1e1 tap 1 2", "s.txt:1: expected a time"},
        {"inf tap 1 2", "s.txt:1: expected a time"},
        {"+1 tap 1 2", "s.txt:1: expected a time"},
        {"1 tap 1e39 2", "s.txt:1: 'tap' needs a screen point"},
        {"1 tap 1 0x10", "s.txt:1: 'tap' needs a screen point"},
        {"1 tap 1 infinity", "s.txt:1: 'tap' needs a screen point"},
        {"1 tap . 2", "s.txt:1: 'tap' needs a screen point"},
        {"1 tap 1..2 2", "s.txt:1: 'tap' needs a screen point"},
        {"1 tap 1000000000000000000000000000000000000000 2", "s.txt:1: 'tap' needs a screen point"},
        {"0.5 tap 1 2\n0x1p1 tap 1 2", "s.txt:2: expected a time"},
        {"1", "s.txt:1: expected an action"},
        {"1 click", "s.txt:1: 'click' needs one object path"},
        {"1 tap-object A B", "s.txt:1: 'tap-object' needs one object path"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScriptedInput::Parse(c.text, "s.txt", error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so the expected text
        // must open the message, and more detail may follow it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
    }
}

namespace {
// Listens for the release of button 0, so a tap is noted once, when it is complete, with the time
// and position that game code sees in that frame.
struct TapRecorder : Component {
    std::vector<std::pair<double, Vector3>> taps;
    void Update() override {
        if (Input::GetMouseButtonUp(0))
            taps.push_back({Time::time(), Input::mousePosition()});
    }
};
}  // namespace

TEST(HeadlessRunner, DeliversScriptedTapsInTheFrameThatReachesTheirTime) {
    testing_support::WorldHarness h;
    h.SetScenes({[](Scene&) {}});
    h.world().scenes().LoadSceneNow(0);
    auto* rec = h.world().CreateGameObject("r")->AddComponent<TapRecorder>();
    std::string error;
    auto script = ScriptedInput::Parse("0.5 tap 100 200\n", "s", error);
    ASSERT_TRUE(script);
    // With steps of 0.1 the fifth frame reaches 0.5 and the tenth ends the run at 1.0. Adding 0.1
    // repeatedly is not exact in binary, hence the small tolerances on the times below.
    HeadlessRunner runner(h.world(), 0.1);
    runner.SetScript(*script);
    runner.Run({1.0, -1});
    ASSERT_EQ(rec->taps.size(), 1u);
    EXPECT_NEAR(rec->taps[0].first, 0.5, 1e-5);
    EXPECT_EQ(rec->taps[0].second, (Vector3{100, 200, 0}));
    EXPECT_NEAR(h.world().clock().time(), 1.0, 1e-5);
}

TEST(HeadlessRunner, NamedTargetsAreResolvedWhenDueAndSkippedWhenUnreachable) {
    testing_support::WorldHarness h;
    h.SetScenes({[](Scene&) {}});
    h.world().scenes().LoadSceneNow(0);
    auto* rec = h.world().CreateGameObject("r")->AddComponent<TapRecorder>();
    std::string error;
    auto script = ScriptedInput::Parse(
        "0.2 tap-object Areas/Area1\n0.4 click HUD/Gone\n0.6 click HUD/Add\n", "s", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events()[0].path, "Areas/Area1");
    HeadlessRunner runner(h.world(), 0.1);
    runner.SetScript(*script);
    std::vector<std::pair<ScriptTarget, std::string>> asked;
    // The reason is filled in on every call but matters only when no point is returned. Here that
    // is HUD/Gone; the other paths resolve to (7, 8).
    runner.SetTargetResolver([&](ScriptTarget kind, std::string_view path, std::string& why) {
        asked.emplace_back(kind, std::string(path));
        why = "it is gone";
        return path == "HUD/Gone" ? std::nullopt : std::optional<Vector2>(Vector2{7, 8});
    });
    runner.Run({1, -1});
    // One question for each event: the target that could not be reached at 0.4 is not asked for
    // again in later frames, and the click at 0.6 still goes ahead, which leaves two taps from
    // three events.
    ASSERT_EQ(asked.size(), 3u);
    // The action decides the kind of target: tap-object asks for an object, click for a button.
    EXPECT_EQ(asked[0].first, ScriptTarget::Object);
    EXPECT_EQ(asked[2].first, ScriptTarget::Button);
    ASSERT_EQ(rec->taps.size(), 2u);
    EXPECT_EQ(rec->taps[0].second, (Vector3{7, 8, 0}));
    EXPECT_TRUE(Log::Contains("'HUD/Gone' cannot be reached now (it is gone)"));
}
