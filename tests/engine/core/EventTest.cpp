/*
 * Checks how an Event keeps its listeners: which registration a removal matches, when a change
 * made inside a call counts, and what happens once a listener's object is destroyed. Each test
 * loads an empty scene into a fresh world harness, adds Listener components and reads their hits
 * after Invoke. HitAndRemove changes the event while it is being invoked, so its event pointer has
 * to be set before the call.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "tests/support/Support.h"

using namespace engine;

namespace {
struct Listener : Component {
    int hits = 0;
    Event<>* event = nullptr;
    void Hit() { ++hits; }
    void HitAndRemove() {
        ++hits;
        event->RemoveListener(this, &Listener::HitAndRemove);
        event->AddListener(this, &Listener::Hit);
    }
};
}  // namespace

TEST(Event, ListenerIdentityIsOwnerAndOperation) {
    testing_support::WorldHarness h;
    h.SetScenes({[](Scene&) {}});
    h.world().scenes().LoadSceneNow(0);
    auto* a = h.world().CreateGameObject("a")->AddComponent<Listener>();
    auto* b = h.world().CreateGameObject("b")->AddComponent<Listener>();
    Event<> e;
    e.AddListener(a, &Listener::Hit);
    e.AddListener(a, &Listener::Hit);
    e.AddListener(b, &Listener::Hit);
    // Two equal registrations are two entries and one removal takes off one, which leaves a with a
    // single hit.
    e.RemoveListener(a, &Listener::Hit);
    e.Invoke();
    EXPECT_EQ(a->hits, 1);
    EXPECT_EQ(b->hits, 1);
    e.RemoveListener(b, &Listener::HitAndRemove);  // not registered: nothing changes
    e.Invoke();
    EXPECT_EQ(b->hits, 2);
}

TEST(Event, ChangesDuringACallTakeEffectNextCall) {
    testing_support::WorldHarness h;
    h.SetScenes({[](Scene&) {}});
    h.world().scenes().LoadSceneNow(0);
    auto* a = h.world().CreateGameObject("a")->AddComponent<Listener>();
    Event<> e;
    a->event = &e;
    e.AddListener(a, &Listener::HitAndRemove);
    e.Invoke();
    EXPECT_EQ(a->hits, 1);
    // Reaches Hit, which the first call put in place of HitAndRemove, so hits goes from 1 to 2.
    e.Invoke();
    EXPECT_EQ(a->hits, 2);
    EXPECT_EQ(e.listenerCount(), 1);
}

TEST(Event, DestroyedOwnersAreSkipped) {
    testing_support::WorldHarness h;
    h.SetScenes({[](Scene&) {}});
    h.world().scenes().LoadSceneNow(0);
    GameObject* go = h.world().CreateGameObject("a");
    auto* a = go->AddComponent<Listener>();
    Event<> e;
    e.AddListener(a, &Listener::Hit);
    h.world().Destroy(go);
    // Destruction waits for the end of the frame, so without this step the listener would still be
    // alive at Invoke.
    h.Step();
    e.Invoke();  // must not touch the freed listener
    SUCCEED();
}
