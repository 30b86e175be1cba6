/*
 * Switches a pair of layers on or off in both layers' masks, so either order reads the same;
 * numbers outside 0 to 31 are ignored.
 */
#include "engine/core/LayerCollisions.h"

namespace engine {

void LayerCollisions::Set(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32)
        return;
    auto set = [collide](uint32_t& mask, int bit) {
        mask = collide ? mask | (1u << unsigned(bit)) : mask & ~(1u << unsigned(bit));
    };
    set(masks_[size_t(a)], b);
    set(masks_[size_t(b)], a);
}

}  // namespace engine
