/*
 * Decides before each step whether the run goes on, and feeds the world's input from the script.
 * The quit signal is tested first, then the hook, and events are queued only if both let the frame
 * proceed. The index next_ carries over between frames, so each event is handled once, in script
 * order.
 */
#include "engine/platform/FrameFeed.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/QuitSignal.h"

namespace engine {

bool FrameFeed::BeforeStep(double dt) {
    if (QuitSignal::Requested())
        return false;
    if (beforeFrame_ && !beforeFrame_())
        return false;
    // The game time this step should reach: at 1.0 with dt 0.5 and scale 2 that is 2.0. At scale 0
    // later events wait.
    QueueDueEvents(world_.clock().timeAsDouble() + dt * world_.clock().timeScale());
    return true;
}

void FrameFeed::QueueDueEvents(double frameTime) {
    const auto& events = script_.events();
    // The small margin absorbs rounding from adding up many steps, so an event is not one frame
    // late.
    for (; next_ < events.size() && events[next_].time <= frameTime + 1e-9; ++next_) {
        const ScriptEvent& e = events[next_];
        InputState& input = world_.input();
        switch (e.action) {
            case ScriptAction::Press:
                input.Queue({PointerAction::Press, e.point});
                break;
            case ScriptAction::Move:
                input.Queue({PointerAction::Move, e.point});
                break;
            case ScriptAction::Release:
                input.Queue({PointerAction::Release, e.point});
                break;
            case ScriptAction::Tap:
                input.Queue({PointerAction::Press, e.point});
                input.Queue({PointerAction::Release, e.point});
                break;
            case ScriptAction::TapObject:
            case ScriptAction::Click: {
                const ScriptTarget kind =
                    e.action == ScriptAction::Click ? ScriptTarget::Button : ScriptTarget::Object;
                std::string why = "nothing resolves named targets";
                std::optional<Vector2> point =
                    resolver_ ? resolver_(kind, e.path, why) : std::nullopt;
                if (!point) {
                    // A skipped event is not retried, since next_ still advances.
                    Log::Warning("script line " + std::to_string(e.line) + ": '" + e.path +
                                 "' cannot be reached now (" + why + "); the line is skipped");
                    break;
                }
                input.Queue({PointerAction::Press, *point});
                input.Queue({PointerAction::Release, *point});
                break;
            }
        }
    }
}

}  // namespace engine
