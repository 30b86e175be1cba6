/*
 * Keeps the list of live renderers and sorts them into draw batches each frame. Renderers, the
 * light and the settings are held as plain pointers, so their owners must take them out before
 * they go away.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void RenderWorld::Add(MeshRenderer* r) {
    renderers_.push_back(r);
}

// The last renderer fills the gap, so removal does not keep the order. An unknown pointer is
// ignored.
void RenderWorld::Remove(MeshRenderer* r) {
    auto it = std::find(renderers_.begin(), renderers_.end(), r);
    if (it == renderers_.end())
        return;
    *it = renderers_.back();
    renderers_.pop_back();
}

// Switching off counts only for the current light: if B is switched on before A is switched off, B
// stays. SetSettings works the same way.
void RenderWorld::SetLight(Light* l, bool on) {
    if (on)
        light_ = l;
    else if (light_ == l)
        light_ = nullptr;
}

void RenderWorld::SetSettings(RenderSettings* s, bool on) {
    if (on)
        settings_ = s;
    else if (settings_ == s)
        settings_ = nullptr;
}

const std::vector<DrawBatch>& RenderWorld::BuildBatches() {
    for (size_t i = 0; i < batchesUsed_; ++i)
        batches_[i].instances.clear();
    batchesUsed_ = 0;
    for (MeshRenderer* r : renderers_) {
        MeshFilter* f = r->filter();
        if (!f)
            continue;
        // Has to come before meshScale() below, as it also brings the scale up to date.
        uint32_t mesh = f->meshId();
        const Material& m = r->resolvedMaterial();
        const bool lit = m.shading == Shading::Lit;
        const bool shadows = r->castShadows && m.castShadows;
        // Few batches in a scene: a linear search beats hashing here.
        size_t b = 0;
        while (b < batchesUsed_ && !(batches_[b].meshId == mesh && batches_[b].lit == lit &&
                                     batches_[b].castShadows == shadows))
            ++b;
        if (b == batchesUsed_) {
            if (batchesUsed_ == batches_.size())
                batches_.emplace_back();
            DrawBatch& nb = batches_[batchesUsed_++];
            nb.meshId = mesh;
            nb.lit = lit;
            nb.castShadows = shadows;
        }
        Matrix4 model = r->transform().localToWorldMatrix();
        const Vector3 scale = f->meshScale();
        // Scales the first three columns, so the size applies in the mesh's own space before the
        // object's transform; the translation in the fourth is untouched.
        for (int row = 0; row < 4; ++row) {
            model.m[row] *= scale.x;
            model.m[4 + row] *= scale.y;
            model.m[8 + row] *= scale.z;
        }
        batches_[b].instances.push_back({model, r->EffectiveColor()});
    }
    // May hold emptied batches from a busier frame at its end; only the first batchCount() belong
    // to this one.
    return batches_;
}

}  // namespace engine
