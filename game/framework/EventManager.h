#pragma once
// The process-wide event bus: handlers registered per event number, in four tables by the number of
// arguments they take. The tables live for the whole run; scene changes do not clear them, so a
// component removes what it added (typically in OnDisable).
#include "game/framework/EventArg.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameEvent.h"

namespace game {

class EventManager {
public:
    // Appends a registration; the same handler added twice is called twice.
    static void AddHandler(GameEvent gameEvent, const Callback& handler);
    static void AddHandler(GameEvent gameEvent, const Callback1& handler);
    static void AddHandler(GameEvent gameEvent, const Callback2& handler);
    static void AddHandler(GameEvent gameEvent, const Callback3& handler);

    // Removes the last registration of the handler; the event's entry goes when its list empties.
    static void RemoveHandler(GameEvent gameEvent, const Callback& handler);
    static void RemoveHandler(GameEvent gameEvent, const Callback1& handler);
    static void RemoveHandler(GameEvent gameEvent, const Callback2& handler);
    static void RemoveHandler(GameEvent gameEvent, const Callback3& handler);

    // Calls the handlers of the matching kind in registration order. The list walked is fixed when
    // the broadcast starts: changes made by handlers count from the next broadcast.
    static void Broadcast(GameEvent gameEvent);
    static void Broadcast(GameEvent gameEvent, const EventArg& value);
    static void Broadcast(GameEvent gameEvent, const EventArg& value1, const EventArg& value2);
    static void Broadcast(GameEvent gameEvent, const EventArg& value1, const EventArg& value2,
                          const EventArg& value3);

    // Whether the table of handlers taking `argumentCount` (0 to 3) arguments has an entry for the
    // event.
    static bool HasEntry(GameEvent gameEvent, int argumentCount);
};

}  // namespace game
