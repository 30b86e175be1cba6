#pragma once
// Draws its object's mesh with a named material and an optional per-renderer "_Color" override.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Component {
public:
    std::string material;  // a name in the MaterialLibrary
    bool castShadows = true;

    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }
    // The colour drawn: the material's, met by the override as the material's tint mode says.
    Color EffectiveColor() const;
    // The named material, looked up again only when the name or the library changed.
    const Material& resolvedMaterial() const;
    MeshFilter* filter();

    template <class V>
    void Fields(V& v) {
        v("material", material);
        v("castShadows", castShadows);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MaterialPropertyBlock block_;
    mutable const Material* resolved_ = nullptr;
    mutable std::string resolvedName_;
    mutable unsigned resolvedVersion_ = 0;
    Ref<MeshFilter> filter_;
};

}  // namespace engine
