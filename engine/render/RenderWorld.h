#pragma once
// What there is to draw: live renderers, the light and the settings, gathered into batches by mesh,
// shading and shadow casting, so a frame costs one draw call per batch. Materials that differ only
// in colour share a batch: the colour goes with each instance.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class MeshRenderer;
struct Material;
class Light;
class RenderSettings;

struct DrawInstance {
    Matrix4 model;
    Color color;
};

struct DrawBatch {
    uint32_t meshId;
    bool lit;
    bool castShadows;
    std::vector<DrawInstance> instances;
};

class RenderWorld : public WorldService {
public:
    explicit RenderWorld(World&) {}

    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void SetLight(Light* l, bool on);
    void SetSettings(RenderSettings* s, bool on);

    // Rebuilds the batches of this frame; the vectors keep their capacity, so a steady scene
    // allocates nothing here.
    const std::vector<DrawBatch>& BuildBatches();
    size_t batchCount() const { return batchesUsed_; }
    Light* light() const { return light_; }
    RenderSettings* settings() const { return settings_; }

private:
    std::vector<MeshRenderer*> renderers_;
    std::vector<DrawBatch> batches_;
    size_t batchesUsed_ = 0;
    Light* light_ = nullptr;
    RenderSettings* settings_ = nullptr;
};

}  // namespace engine
