#pragma once
// Where a finger touches a scene object, and whether it can: the screen point of a tap volume, and
// the centre of a button's rectangle. A finger reaches only what is on the screen, drawn and (for
// a button) pressable and on top there. Paths name objects of the active scene
// ("Areas/Area1/Coll").
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/platform/ScriptedInput.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace autoplay {

// The point to touch, or why there is none ("is off the screen").
struct Reach {
    std::optional<engine::Vector2> point;
    const char* why = "";
};

// An active object in front of the main camera whose screen point lies on the screen.
Reach ReachObject(const engine::GameObject& object);
// A live, interactable button whose graphic is drawn (not fully transparent), whose centre lies on
// the screen, and which a touch there reaches first (nothing above it).
Reach ReachButton(const engine::Button& button);
// The resolver of the script's `tap-object PATH` and `click PATH` lines.
std::optional<engine::Vector2> ResolveScriptTarget(engine::ScriptTarget kind, std::string_view path,
                                                   std::string& why);

}  // namespace autoplay
