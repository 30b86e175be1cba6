/*
 * Connects a renderer component to the current world's RenderWorld while it is enabled, and
 * answers what it is drawn with. The material and the filter are looked up on demand and
 * remembered.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Color MeshRenderer::EffectiveColor() const {
    const Material& m = resolvedMaterial();
    if (!block_.HasColor("_Color"))
        return m.color;
    Color o = block_.GetColor("_Color");
    if (m.tintMode == TintMode::Replace)
        return o;
    // The override's alpha is the tint's strength: a channel of 0.8 met by 0.4 at alpha 0.25
    // becomes 0.7. The result keeps the material's alpha.
    Color c = Color::LerpUnclamped(m.color, o, o.a);
    c.a = m.color.a;
    return c;
}

const Material& MeshRenderer::resolvedMaterial() const {
    if (!resolved_ || resolvedVersion_ != MaterialLibrary::version() || resolvedName_ != material) {
        resolved_ = &MaterialLibrary::Get(material);
        resolvedName_ = material;
        resolvedVersion_ = MaterialLibrary::version();
    }
    return *resolved_;
}

MeshFilter* MeshRenderer::filter() {
    // A miss is not remembered, so a filter added later is still found.
    if (!filter_)
        filter_ = GetComponent<MeshFilter>();
    return filter_.get();
}

void MeshRenderer::OnEnable() {
    World::Current().Service<RenderWorld>().Add(this);
}
void MeshRenderer::OnDisable() {
    World::Current().Service<RenderWorld>().Remove(this);
}

}  // namespace engine
