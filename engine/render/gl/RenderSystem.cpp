#include "engine/render/gl/RenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"

namespace engine {

RenderSystem::RenderSystem(World& world, GlRenderer& renderer)
    : world_(world), renderer_(renderer) {
    world_.AddFrameSystem(FramePhase::Render, this);
}

RenderSystem::~RenderSystem() {
    world_.RemoveFrameSystem(FramePhase::Render, this);
}

void RenderSystem::Step() {
    RenderView view;
    if (Camera* camera = Camera::main()) {
        view.view = camera->worldToCameraMatrix();
        view.projection = camera->projectionMatrix();
        view.position = camera->transform().position();
    } else {
        // No camera yet (the boot scene): a plain background.
        view.projection = GlRenderer::Perspective(
            60, float(world_.screenWidth()) / float(world_.screenHeight()), 0.3f, 1000);
    }
    renderer_.DrawScene(world_.Service<RenderWorld>(), view, world_.screenWidth(),
                        world_.screenHeight());
    if (afterScene_)
        afterScene_();
}

}  // namespace engine
