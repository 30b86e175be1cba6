#include "engine/render/MeshFilter.h"

#include <memory>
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
    }
    return Mesh::Box(k.size);
}
}  // namespace

uint32_t MeshCache::Get(const MeshKey& key) {
    auto& entries = Entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].key == key)
            return uint32_t(i);
    entries.push_back({key, std::make_unique<Mesh>(Make(key))});
    return uint32_t(entries.size() - 1);
}

const Mesh& MeshCache::mesh(uint32_t id) {
    return *Entries()[id].mesh;
}
size_t MeshCache::count() {
    return Entries().size();
}

uint32_t MeshFilter::meshId() {
    MeshKey key{shape, size, radius, segments};
    if (cachedId_ == UINT32_MAX || !(key == cachedKey_)) {
        cachedKey_ = key;
        cachedId_ = MeshCache::Get(key);
    }
    return cachedId_;
}

}  // namespace engine
