#pragma once
// The render step of the frame: draws the live scene through the main camera.
#include <functional>

#include "engine/core/World.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

class RenderSystem : public FrameSystem {
public:
    RenderSystem(World& world, GlRenderer& renderer);
    ~RenderSystem() override;
    void Step() override;
    // Drawn after the scene each frame (the interface, overlays).
    void SetAfterScene(std::function<void()> draw) { afterScene_ = std::move(draw); }

private:
    World& world_;
    GlRenderer& renderer_;
    std::function<void()> afterScene_;
};

}  // namespace engine
