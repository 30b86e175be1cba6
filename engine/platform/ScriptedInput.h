#pragma once
// Scripted pointer input for a run (headless or in a window): one event per line at a game time.
//   # a comment
//   0.5 press 540 960      pointer pressed at a screen point (pixels, origin bottom left)
//   0.6 move 560 960
//   0.7 release 560 960
//   2.0 tap 540 300        press and release in the same frame
//   3.0 tap-object Areas/Area1/Coll   a tap at the screen point of a named object
//   4.0 click HUD/Add                 a tap at the centre of a named button
// Named targets are resolved when their time comes, by the resolver the runner is given.
// Times are seconds of game time and must not decrease.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class ScriptAction { Press, Move, Release, Tap, TapObject, Click };
// What a named target is: an object tapped at its screen point, or a button clicked at its centre.
enum class ScriptTarget { Object, Button };

struct ScriptEvent {
    double time;
    ScriptAction action;
    Vector2 point;
    int line;
    std::string path;  // the named target of TapObject and Click
};

class ScriptedInput {
public:
    // Parses a script; on a malformed line returns nothing and sets `error` to "name:line: what".
    static std::optional<ScriptedInput> Parse(std::string_view text, std::string_view sourceName,
                                              std::string& error);
    const std::vector<ScriptEvent>& events() const { return events_; }

private:
    std::vector<ScriptEvent> events_;
};

}  // namespace engine
