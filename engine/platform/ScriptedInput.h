#pragma once
// Scripted pointer input for headless runs: one event per line at a game time.
//   # a comment
//   0.5 press 540 960      pointer pressed at a screen point (pixels, origin bottom left)
//   0.6 move 560 960
//   0.7 release 560 960
//   2.0 tap 540 300        press and release in the same frame
// Times are seconds of game time and must not decrease.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class ScriptAction { Press, Move, Release, Tap };

struct ScriptEvent {
    double time;
    ScriptAction action;
    Vector2 point;
    int line;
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
