#pragma once
// The render step of the frame: the live scene through the main camera, then the world-space
// canvases in it, then the overlays, then (when shown) the statistics line.
#include <chrono>
#include <functional>

#include "engine/core/World.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/gl/GlFrameTarget.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/ui/CanvasMesh.h"

namespace engine {

class RenderSystem : public FrameSystem {
public:
    RenderSystem(World& world, GlRenderer& renderer);
    ~RenderSystem() override;
    // Needs a current GL context. `font` must outlive this system. `samples` per pixel smooth
    // the edges (fewer where the driver offers fewer; below 2, none).
    bool Init(const FontAtlas& font, int samples = 4);
    void Step() override;

    void SetShowStats(bool show) { showStats_ = show; }
    void ToggleStats() { showStats_ = !showStats_; }
    bool showStats() const { return showStats_; }
    // Draw calls of the last frame: the scene's, the interface's and the statistics line's.
    int drawCalls() const { return drawCalls_; }
    // Seconds between the starts of the last two frames, smoothed.
    double frameSeconds() const { return frameSeconds_; }
    // Samples per pixel of the last frame (0: not multisampled).
    int samples() const { return target_.samples(); }

private:
    void DrawStats(int width, int height);

    World& world_;
    GlRenderer& renderer_;
    UiRenderer ui_;
    GlFrameTarget target_;
    int samples_ = 0;
    const FontAtlas* font_ = nullptr;
    CanvasMesh canvasMesh_;
    UiDrawList worldSpace_, overlay_, stats_;
    bool showStats_ = false;
    int drawCalls_ = 0;
    double frameSeconds_ = 0;
    std::chrono::steady_clock::time_point lastFrame_{};
};

}  // namespace engine
