#pragma once
// Which pairs of layers meet in the physics. Every pair does unless switched off; a pair is one
// entry whichever way round it is asked.
#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class LayerCollisions {
public:
    void Set(int a, int b, bool collide);
    bool Collide(int a, int b) const { return (Mask(a) >> unsigned(b & 31)) & 1u; }
    // The layers that meet `layer`, one bit each; every layer for a number out of range.
    uint32_t Mask(int layer) const {
        return layer >= 0 && layer < 32 ? masks_[size_t(layer)] : ~0u;
    }
    bool operator==(const LayerCollisions& o) const { return masks_ == o.masks_; }
    bool operator!=(const LayerCollisions& o) const { return !(*this == o); }

private:
    std::array<uint32_t, 32> masks_ = AllOn();
    static std::array<uint32_t, 32> AllOn() {
        std::array<uint32_t, 32> m;
        m.fill(~0u);
        return m;
    }
};

}  // namespace engine
