#pragma once
// A scene manager with no state of its own; scenes carry it and code may reach it by Instance().
#include "game/framework/Singleton.h"

namespace game {

class InputManager : public Singleton<InputManager> {};

}  // namespace game
