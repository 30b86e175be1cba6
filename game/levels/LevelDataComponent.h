#pragma once
// The empty scene component registered as "LevelData": it marks a level's root object and does
// nothing. The game record's level entry is the struct game::LevelData (state/LevelData.h).
#include "engine/core/Component.h"

namespace game {

class LevelDataComponent : public engine::Component {};

}  // namespace game
