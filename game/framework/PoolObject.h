#pragma once
// Marks a copy made by the pool for an entry with AutoDestroy set. No fields, no behaviour.
#include "engine/core/Component.h"

namespace game {

class PoolObject : public engine::Component {};

}  // namespace game
