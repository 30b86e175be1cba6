#include "app/web/WebGame.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "app/AssetPaths.h"
#include "app/Game.h"
#include "app/web/WebPage.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace app {
namespace {

bool Fail(const char* reason) {
    carpark_web_fail(reason);
    return false;
}

}  // namespace

bool WebGame::Start() {
    world_ = MakeGameWorld();
    if (!world_)
        return Fail("The game's data could not be read.");
    std::string error;
    if (!font_.Load(FONT, error)) {
        engine::Log::Error(error);
        return Fail("The game's font could not be read.");
    }
    if (!window_.Open(engine::WindowOptions{}, world_->input()))
        return Fail("This browser cannot show WebGL 2.");
    carpark_web_take_touches();
    touch_.Attach(world_->input(), window_);
    if (!renderer_.Init())
        return Fail("The game's shaders could not be made on this device.");
    render_ = std::make_unique<engine::RenderSystem>(*world_, renderer_);
    // At two or more backing store pixels per CSS pixel edges are fine without multisampling, which
    // would cost a phone four samples for each of its millions of pixels.
    const int samples = carpark_web_pixel_ratio() >= 2 ? 0 : SAMPLES;
    if (!render_->Init(font_, samples))
        return Fail("The game's text could not be drawn on this device.");
    engine::Audio::TryOpenDevice();
    carpark_web_unlock_sound();
    FitCanvas();
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    if (!world_->scenes().LoadSceneNow(BOOT_SCENE))
        return Fail("The game's first scene could not be loaded.");
    runner_ = std::make_unique<engine::WindowRunner>(*world_, window_);
    emscripten_set_main_loop_arg(Frame, this, 0, EM_FALSE);
    return true;
}

void WebGame::Frame(void* self) {
    auto* game = static_cast<WebGame*>(self);
    // The browser calls at the display's rate. A call left out leaves the canvas alone, and the
    // page keeps showing the last frame.
    const double now = emscripten_get_now() / 1000;
    const int fps = game->world_->clock().targetFrameRate();
    if (fps > 0 && now - game->lastFrame_ < EARLIEST_FRAME / fps)
        return;
    game->lastFrame_ = now;
    if (!game->runner_->Frame()) {
        emscripten_cancel_main_loop();
        return;
    }
    // The loading screen stays over the boot scene and the level's build, so the player never
    // sees a bare screen between them.
    const engine::Scene* scene = game->world_->scenes().activeScene();
    if (!game->shown_ && scene && scene->buildIndex() != BOOT_SCENE) {
        game->shown_ = true;
        carpark_web_first_frame();
    }
}

EM_BOOL WebGame::OnResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebGame*>(self)->FitCanvas();
    return EM_FALSE;
}

// A hidden page may never come back (the player swipes it away): the level manager saves on the
// pause message, and the save writes the folder back to IndexedDB.
EM_BOOL WebGame::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    auto* game = static_cast<WebGame*>(self);
    carpark_web_pause_sound(event->hidden);
    game->world_->SendApplicationPause(event->hidden);
    return EM_FALSE;
}

void WebGame::FitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(WebTouch::CANVAS, &cssWidth, &cssHeight);
    const double ratio = carpark_web_pixel_ratio();
    const int width = std::max(1, int(std::lround(cssWidth * ratio)));
    const int height = std::max(1, int(std::lround(cssHeight * ratio)));
    if (width != window_.framebufferWidth() || height != window_.framebufferHeight())
        carpark_web_set_canvas_size(width, height);
    float css[4];
    carpark_web_safe_area(css);
    const float r = float(ratio);
    world_->SetSafeAreaInsets({css[0] * r, css[1] * r, css[2] * r, css[3] * r});
}

}  // namespace app
