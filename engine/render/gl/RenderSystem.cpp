/*
 * Runs once per frame in the Render phase: it picks the camera's view, draws the scene, lays the
 * interface and the optional statistics over it, and resolves the result onto the window.
 * DrawScene binds the framebuffer and the interface draws go to whatever is bound, so that order
 * has to hold. Until Init has set the font, only the scene is drawn.
 */
#include "engine/render/gl/RenderSystem.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"

namespace engine {

// The world keeps a pointer to this system, so the destructor has to take it out again.
RenderSystem::RenderSystem(World& world, GlRenderer& renderer)
    : world_(world), renderer_(renderer) {
    world_.AddFrameSystem(FramePhase::Render, this);
}

RenderSystem::~RenderSystem() {
    world_.RemoveFrameSystem(FramePhase::Render, this);
}

bool RenderSystem::Init(const FontAtlas& font, int samples) {
    font_ = &font;
    samples_ = samples;
    return ui_.Init(font);
}

void RenderSystem::Step() {
    auto now = std::chrono::steady_clock::now();
    // A zero time point marks the first frame, which has no earlier one to measure from.
    if (lastFrame_.time_since_epoch().count()) {
        double dt = std::chrono::duration<double>(now - lastFrame_).count();
        // A running average that takes a tenth of each new frame: at 16 ms, one frame of 26 ms
        // moves it to 17.
        frameSeconds_ = frameSeconds_ > 0 ? frameSeconds_ * 0.9 + dt * 0.1 : dt;
    }
    lastFrame_ = now;

    int width = world_.screenWidth(), height = world_.screenHeight();
    RenderView view;
    if (Camera* camera = Camera::main()) {
        view.view = camera->worldToCameraMatrix();
        view.projection = camera->projectionMatrix();
        view.position = camera->transform().position();
    } else {
        // No camera yet (the boot scene): a plain background.
        view.projection =
            GlRenderer::Perspective(60, float(width) / float(std::max(height, 1)), 0.3f, 1000);
    }
    // Comes before SetTarget because it may replace the framebuffer or give it up.
    target_.Prepare(width, height, samples_);
    renderer_.SetTarget(target_.framebuffer());
    renderer_.DrawScene(world_.Service<RenderWorld>(), view, width, height);
    drawCalls_ = renderer_.stats().drawCalls;
    if (font_) {
        canvasMesh_.Build(world_, font_, view.position, worldSpace_, overlay_);
        drawCalls_ += ui_.Draw(worldSpace_, view.projection * view.view, true);
        drawCalls_ += ui_.Draw(overlay_, UiRenderer::PixelProjection(width, height), false);
        if (showStats_)
            DrawStats(width, height);
    }
    target_.Resolve();
}

// Called only with a font set, and after the other draws, so that drawCalls_ is complete but for
// its own.
void RenderSystem::DrawStats(int width, int height) {
    const FrameStats& s = renderer_.stats();
    char line[160];
    // This draw counts itself.
    std::snprintf(line, sizeof line, "%d draws  %d objects  %dk tris\n%.1f ms  %.0f fps  %dx AA",
                  drawCalls_ + 1, s.instances, (s.triangles + 500) / 1000, frameSeconds_ * 1000,
                  frameSeconds_ > 0 ? 1 / frameSeconds_ : 0.0, std::max(1, target_.samples()));
    float size = std::max(16.0f, float(height) / 48);
    // Pixels with y upwards. At a height of 1080, size is 22.5 and the box spans 1003.5 to
    // 1068.75, leaving 11.25 to the top, the same as to the left.
    Rect box{size * 0.5f, float(height) - size * 3.4f, size * 12, size * 2.9f};
    stats_.Clear();
    CanvasMesh::AddRect(stats_, box, Matrix4::Identity(), Color{0.12f, 0.15f, 0.2f, 0.72f},
                        size * 0.4f);
    Rect inner{box.x + size * 0.5f, box.y, box.width - size, box.height};
    CanvasMesh::AddText(stats_, *font_, line, size, TextAnchor::MiddleLeft, inner,
                        Matrix4::Identity(), Color::white());
    drawCalls_ += ui_.Draw(stats_, UiRenderer::PixelProjection(width, height), false);
}

}  // namespace engine
