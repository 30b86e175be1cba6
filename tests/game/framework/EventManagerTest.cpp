// The event bus: registration order and count, removal of the last registration, tables by kind,
// handlers of destroyed components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/framework/EventManager.h"
#include "tests/support/Support.h"

using game::Callback;
using game::Callback1;
using game::Callback2;
using game::EventArg;
using game::EventManager;
using game::GameEvent;

namespace {

// Each handler appends to a vector shared by the receivers, so one list shows who was called and
// in what order. The pointer must be set before the first call, which MakeReceiver does.
struct Receiver : engine::Component {
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void Plain() { calls->push_back(name); }
    void Other() { calls->push_back(name + ".other"); }
    void One(const EventArg& a) {
        // As gives null when the argument holds another type; the record then shows "?" in place
        // of the text.
        const std::string* s = a.As<std::string>();
        calls->push_back(name + ":" + (s ? *s : std::string("?")));
    }
    void Two(const EventArg& a, const EventArg& b) {
        // A second argument that is not a float is recorded as -1. The first is dereferenced
        // unchecked, so it must be text.
        const float* f = b.As<float>();
        calls->push_back(name + ":" + *a.As<std::string>() + "," + std::to_string(f ? *f : -1));
    }
};

// The bus lives for the whole run: every test leaves it as it found it.
class EventManagerTest : public ::testing::Test {
protected:
    // Goes through every event with kinds 0 to 3, the number of arguments, so a handler left
    // behind fails the test that left it and not a later one.
    void TearDown() override {
        for (int e = 0; e < game::GAME_EVENT_COUNT; ++e)
            for (int kind = 0; kind < 4; ++kind)
                EXPECT_FALSE(EventManager::HasEntry(GameEvent(e), kind))
                    << "event " << e << " kind " << kind << " left registered";
    }
    Receiver* MakeReceiver(const std::string& name) {
        auto* r = h.world().CreateGameObject(name)->AddComponent<Receiver>();
        r->calls = &calls;
        r->name = name;
        return r;
    }
    // The order of these members matters. They are initialised from top to bottom, and
    // MakeReceiver uses both the call list and the world, so those two must come before the
    // receivers. On destruction the world also goes before the list it writes to.
    std::vector<std::string> calls;
    testing_support::WorldHarness h;
    Receiver* a = MakeReceiver("a");
    Receiver* b = MakeReceiver("b");
};

}  // namespace

TEST_F(EventManagerTest, HandlersRunInOrderAndTwiceWhenAddedTwice) {
    // The same object and operation are added twice on purpose, around b, so that the order shows
    // which registration a removal takes.
    EventManager::AddHandler(GameEvent::OnStart, Callback(a, &Receiver::Plain));
    EventManager::AddHandler(GameEvent::OnStart, Callback(b, &Receiver::Plain));
    EventManager::AddHandler(GameEvent::OnStart, Callback(a, &Receiver::Plain));
    EventManager::Broadcast(GameEvent::OnStart);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));

    // One removal takes the last registration only.
    EventManager::RemoveHandler(GameEvent::OnStart, Callback(a, &Receiver::Plain));
    calls.clear();
    // Had the first registration been taken, the order would now be b, a.
    EventManager::Broadcast(GameEvent::OnStart);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    // With its last handler removed the event has no entry at all, and a broadcast to it does
    // nothing.
    EventManager::RemoveHandler(GameEvent::OnStart, Callback(a, &Receiver::Plain));
    EventManager::RemoveHandler(GameEvent::OnStart, Callback(b, &Receiver::Plain));
    EXPECT_FALSE(EventManager::HasEntry(GameEvent::OnStart, 0));
    calls.clear();
    EventManager::Broadcast(GameEvent::OnStart);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, IdentityIsObjectAndOperation) {
    EventManager::AddHandler(GameEvent::OnWin, Callback(a, &Receiver::Plain));
    // Not registered: the same operation on another object, another operation on the same object.
    EventManager::RemoveHandler(GameEvent::OnWin, Callback(b, &Receiver::Plain));
    EventManager::RemoveHandler(GameEvent::OnWin, Callback(a, &Receiver::Other));
    EventManager::RemoveHandler(GameEvent::OnFail, Callback(a, &Receiver::Plain));  // no entry
    // None of the three removals matched, so the one handler still runs once.
    EventManager::Broadcast(GameEvent::OnWin);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    // Removed here because TearDown requires an empty bus.
    EventManager::RemoveHandler(GameEvent::OnWin, Callback(a, &Receiver::Plain));
}

TEST_F(EventManagerTest, EachKindHasItsOwnTable) {
    // Both handlers sit on the same event, one for one argument and one for two. The number of
    // arguments in a post decides which of them runs.
    EventManager::AddHandler(GameEvent::OnPlaySound, Callback1(a, &Receiver::One));
    EventManager::AddHandler(GameEvent::OnPlaySound, Callback2(b, &Receiver::Two));
    // The literal reaches the handler as a std::string, as the recorded text shows.
    EventManager::Broadcast(GameEvent::OnPlaySound, "Car-Door");
    EventManager::Broadcast(GameEvent::OnPlaySound, std::string("Mouse_Click"), 0.5f);
    EventManager::Broadcast(GameEvent::OnPlaySound);  // no handler of that kind
    // Three arguments go to a third table, which is empty here, so neither handler is called.
    EventManager::Broadcast(GameEvent::OnPlaySound, "x", 1.0f, 2.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Car-Door", "b:Mouse_Click,0.500000"}));
    EventManager::RemoveHandler(GameEvent::OnPlaySound, Callback1(a, &Receiver::One));
    // Removing the one-argument handler must leave the two-argument table as it was.
    EXPECT_TRUE(EventManager::HasEntry(GameEvent::OnPlaySound, 2));
    EventManager::RemoveHandler(GameEvent::OnPlaySound, Callback2(b, &Receiver::Two));
}

namespace {
// A handler that changes the list it is being called from: each hit takes away one of its own
// registrations and, if there is a partner, adds one for it.
struct SelfRemover : engine::Component {
    int hits = 0;
    SelfRemover* partner = nullptr;
    void Hit() {
        ++hits;
        EventManager::RemoveHandler(GameEvent::OnTimerFinished, Callback(this, &SelfRemover::Hit));
        if (partner)
            EventManager::AddHandler(GameEvent::OnTimerFinished,
                                     Callback(partner, &SelfRemover::Hit));
    }
};
}  // namespace

TEST_F(EventManagerTest, ChangesDuringABroadcastCountFromTheNext) {
    auto& first = *h.world().CreateGameObject("first")->AddComponent<SelfRemover>();
    auto& second = *h.world().CreateGameObject("second")->AddComponent<SelfRemover>();
    first.partner = &second;
    // Registered twice, so that the removal made by the first hit concerns a call still to come in
    // the same broadcast.
    EventManager::AddHandler(GameEvent::OnTimerFinished, Callback(&first, &SelfRemover::Hit));
    EventManager::AddHandler(GameEvent::OnTimerFinished, Callback(&first, &SelfRemover::Hit));
    EventManager::Broadcast(GameEvent::OnTimerFinished);
    // Both registrations ran although the first removed one; the partner waits for the next.
    EXPECT_EQ(first.hits, 2);
    // Both hits added the partner, so it is registered twice by now but has not yet been called.
    EXPECT_EQ(second.hits, 0);
    // Only the partner is left. Its two hits remove both registrations and, having no partner
    // itself, add none, which leaves the event without an entry.
    EventManager::Broadcast(GameEvent::OnTimerFinished);
    EXPECT_EQ(second.hits, 2);  // added twice, removed one registration per call
    EXPECT_FALSE(EventManager::HasEntry(GameEvent::OnTimerFinished, 0));
}

TEST_F(EventManagerTest, AHandlerWhoseComponentIsGoneIsSkipped) {
    // Destroyed without removing its handler first.
    const Callback gone(a, &Receiver::Plain);
    // The callback is kept in a variable so that it can be removed later without touching the
    // destroyed receiver.
    EventManager::AddHandler(GameEvent::OnFinish, gone);
    EventManager::AddHandler(GameEvent::OnFinish, Callback(b, &Receiver::Plain));
    // Destruction is finished by the following step; the broadcast then has to pass over the dead
    // handler and still reach b.
    h.world().Destroy(&a->gameObject());
    h.Step();
    EventManager::Broadcast(GameEvent::OnFinish);
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    // The registration stays until removed, by the handler it was added with.
    EventManager::RemoveHandler(GameEvent::OnFinish, gone);
    EventManager::RemoveHandler(GameEvent::OnFinish, Callback(b, &Receiver::Plain));
}
