#include "engine/render/MeshFilter.h"

#include "engine/core/Log.h"
#include "engine/render/MeshFile.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
namespace {
struct Entry {
    MeshKey key;
    std::unique_ptr<Mesh> mesh;
};
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
// Worlds on several threads share the meshes.
std::mutex g_lock;

Mesh Make(const MeshKey& k) {
    switch (k.shape) {
        case MeshShape::Box:
            return Mesh::Box(k.size);
        case MeshShape::RoundedBox:
            return Mesh::RoundedBox(k.size, k.radius, std::max(1, k.segments / 4));
        case MeshShape::Cylinder:
            return Mesh::Cylinder(k.radius, k.size.y, k.segments);
        case MeshShape::Sphere:
            return Mesh::Sphere(k.radius, std::max(2, k.segments / 2), k.segments);
        case MeshShape::Capsule:
            return Mesh::Capsule(k.radius, k.size.y, k.segments);
        case MeshShape::Plane:
            return Mesh::Plane(k.size.x, k.size.z);
        case MeshShape::Mesh: {
            std::string error;
            if (std::optional<Mesh> m = LoadMeshFile(k.file, error))
                return *m;
            Log::Error(error);
            return Mesh{};
        }
    }
    return Mesh::Box(k.size);
}
}  // namespace

uint32_t MeshCache::Get(const MeshKey& key) {
    std::lock_guard<std::mutex> hold(g_lock);
    auto& entries = Entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].key == key)
            return uint32_t(i);
    entries.push_back({key, std::make_unique<Mesh>(Make(key))});
    return uint32_t(entries.size() - 1);
}

const Mesh& MeshCache::mesh(uint32_t id) {
    std::lock_guard<std::mutex> hold(g_lock);
    return *Entries()[id].mesh;
}
size_t MeshCache::count() {
    std::lock_guard<std::mutex> hold(g_lock);
    return Entries().size();
}

uint32_t MeshFilter::meshId() {
    // Compared field by field: no string copy per frame while nothing changes.
    if (cachedId_ == UINT32_MAX || cachedKey_.shape != shape || cachedKey_.size != size ||
        cachedKey_.radius != radius || cachedKey_.segments != segments ||
        (shape == MeshShape::Mesh && cachedKey_.file != mesh)) {
        cachedKey_ = {shape, size, radius, segments, shape == MeshShape::Mesh ? mesh : ""};
        // Boxes and planes of every size share one unit mesh, scaled with each instance, so they
        // draw in one batch. A flat or mirrored one keeps a mesh of its own: a zero or negative
        // scale would break its normals and faces.
        MeshKey shared = cachedKey_;
        scale_ = Vector3::one();
        const bool box = shape == MeshShape::Box && size.x > 0 && size.y > 0 && size.z > 0;
        const bool plane = shape == MeshShape::Plane && size.x > 0 && size.z > 0;
        if (box || plane) {
            scale_ = {size.x, box ? size.y : 1, size.z};
            shared.size = Vector3::one();
        }
        cachedId_ = MeshCache::Get(shared);
    }
    return cachedId_;
}

}  // namespace engine
