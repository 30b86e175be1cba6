#pragma once
// Where a player taps to reach a scene object: the screen point of a tap volume, and the centre of
// a button's rectangle on the screen. Paths name objects of the active scene ("Areas/Area1/Coll").
#include <optional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/platform/ScriptedInput.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace autoplay {

// The main camera's screen point of the object's position; none without a main camera, or for a
// point behind it.
std::optional<engine::Vector2> ObjectScreenPoint(const engine::GameObject& object);
// The screen centre of the button's rectangle, through its canvas's camera.
std::optional<engine::Vector2> ButtonScreenPoint(const engine::Button& button);
// The resolver of the script's `tap-object PATH` and `click PATH` lines.
std::optional<engine::Vector2> ResolveScriptTarget(engine::ScriptTarget kind,
                                                   std::string_view path);

}  // namespace autoplay
