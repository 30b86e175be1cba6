/*
 * Stores handlers in four tables, one for each argument count, and calls them on broadcast. The
 * overloads of AddHandler, RemoveHandler and Broadcast each forward to the table of their kind, so
 * the number of arguments decides which handlers a broadcast can reach. The tables are
 * thread-local: a handler added on one thread is not seen by a broadcast on another. Each table
 * maps an event to a shared, immutable list, which is what lets handlers change registrations
 * while they are being called.
 */
#include "game/framework/EventManager.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace game {
namespace {

// One table. Lists are replaced, never changed in place, so a broadcast keeps walking the list it
// started with while its handlers add and remove.
template <class H>
class HandlerTable {
public:
    // Copies the current list, appends and swaps the copy in. The cost grows with the list, which
    // keeps Broadcast free of copying.
    void Add(GameEvent e, const H& h) {
        auto list = std::make_shared<std::vector<H>>();
        if (auto it = entries_.find(e); it != entries_.end())
            *list = *it->second;
        list->push_back(h);
        entries_[e] = std::move(list);
    }

    void Remove(GameEvent e, const H& h) {
        auto it = entries_.find(e);
        if (it == entries_.end() || it->second->empty())
            return;
        const std::vector<H>& old = *it->second;
        // Searches from the back so the newest of several equal registrations goes first. In [a,
        // b, a] the match for a is at rbegin, rend minus it is 3, and the index erased is 2,
        // leaving [a, b].
        auto last = std::find(old.rbegin(), old.rend(), h);
        if (last != old.rend()) {
            auto list = std::make_shared<std::vector<H>>(old);
            list->erase(list->begin() + (old.rend() - last - 1));
            it->second = std::move(list);
        }
        // Dropping empty lists keeps the rule HasEntry relies on: an entry exists only while it
        // has a registration.
        if (it->second->empty())
            entries_.erase(it);
    }

    template <class... A>
    void Broadcast(GameEvent e, const A&... args) const {
        auto it = entries_.find(e);
        if (it == entries_.end())
            return;
        // This copy of the pointer keeps the list alive if a handler replaces or erases the entry.
        // A handler removed during the walk is therefore still called in it, unless its component
        // is gone.
        std::shared_ptr<const std::vector<H>> list = it->second;
        for (const H& h : *list)
            h(args...);
    }

    bool HasEntry(GameEvent e) const { return entries_.count(e) != 0; }

private:
    // The const element type enforces replacement: a change has to build a new vector.
    std::map<GameEvent, std::shared_ptr<const std::vector<H>>> entries_;
};

// Made on first use, so the bus works from any static initialiser too; one per thread, like its
// world.
HandlerTable<Callback>& eventTable() {
    static thread_local HandlerTable<Callback> table;
    return table;
}
// Holds the one-argument handlers, whatever type the argument carries.
HandlerTable<Callback1>& eventTableFloat() {
    static thread_local HandlerTable<Callback1> table;
    return table;
}
// Holds the two-argument handlers.
HandlerTable<Callback2>& eventTableTriple() {
    static thread_local HandlerTable<Callback2> table;
    return table;
}
// Holds the three-argument handlers.
HandlerTable<Callback3>& eventTableFourth() {
    static thread_local HandlerTable<Callback3> table;
    return table;
}

}  // namespace

void EventManager::AddHandler(GameEvent gameEvent, const Callback& handler) {
    eventTable().Add(gameEvent, handler);
}
void EventManager::AddHandler(GameEvent gameEvent, const Callback1& handler) {
    eventTableFloat().Add(gameEvent, handler);
}
void EventManager::AddHandler(GameEvent gameEvent, const Callback2& handler) {
    eventTableTriple().Add(gameEvent, handler);
}
void EventManager::AddHandler(GameEvent gameEvent, const Callback3& handler) {
    eventTableFourth().Add(gameEvent, handler);
}

void EventManager::RemoveHandler(GameEvent gameEvent, const Callback& handler) {
    eventTable().Remove(gameEvent, handler);
}
void EventManager::RemoveHandler(GameEvent gameEvent, const Callback1& handler) {
    eventTableFloat().Remove(gameEvent, handler);
}
void EventManager::RemoveHandler(GameEvent gameEvent, const Callback2& handler) {
    eventTableTriple().Remove(gameEvent, handler);
}
void EventManager::RemoveHandler(GameEvent gameEvent, const Callback3& handler) {
    eventTableFourth().Remove(gameEvent, handler);
}

// An event posted with no arguments does not reach handlers of the same event that take some.
void EventManager::Broadcast(GameEvent gameEvent) {
    eventTable().Broadcast(gameEvent);
}
void EventManager::Broadcast(GameEvent gameEvent, const EventArg& value) {
    eventTableFloat().Broadcast(gameEvent, value);
}
void EventManager::Broadcast(GameEvent gameEvent, const EventArg& value1, const EventArg& value2) {
    eventTableTriple().Broadcast(gameEvent, value1, value2);
}
void EventManager::Broadcast(GameEvent gameEvent, const EventArg& value1, const EventArg& value2,
                             const EventArg& value3) {
    eventTableFourth().Broadcast(gameEvent, value1, value2, value3);
}

// Looks at registrations only, so a handler whose component is gone still counts until it is
// removed.
bool EventManager::HasEntry(GameEvent gameEvent, int argumentCount) {
    switch (argumentCount) {
        case 0:
            return eventTable().HasEntry(gameEvent);
        case 1:
            return eventTableFloat().HasEntry(gameEvent);
        case 2:
            return eventTableTriple().HasEntry(gameEvent);
        case 3:
            return eventTableFourth().HasEntry(gameEvent);
        default:
            return false;
    }
}

}  // namespace game
