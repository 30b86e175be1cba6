#pragma once
// The guard component placed in scenes and templates; everything else refers to guards by it.
#include "game/guards/StickmanBase.h"

namespace game {

class StickmanController : public StickmanBase {};

}  // namespace game
