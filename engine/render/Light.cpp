/*
 * Registers lights and scene settings with the current world's RenderWorld on enabling and
 * withdraws them on disabling, so a world must be current both times.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Light::OnEnable() {
    World::Current().Service<RenderWorld>().SetLight(this, true);
}
void Light::OnDisable() {
    World::Current().Service<RenderWorld>().SetLight(this, false);
}
void RenderSettings::OnEnable() {
    World::Current().Service<RenderWorld>().SetSettings(this, true);
}
void RenderSettings::OnDisable() {
    World::Current().Service<RenderWorld>().SetSettings(this, false);
}

}  // namespace engine
