#pragma once
// Which mesh an object shows: a shape made in code with its parameters, or an authored mesh file.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class MeshShape { Box, RoundedBox, Cylinder, Sphere, Capsule, Plane, Mesh };
template <>
struct EnumNames<MeshShape> {
    static constexpr const char* const list[] = {"Box",     "RoundedBox", "Cylinder", "Sphere",
                                                 "Capsule", "Plane",      "Mesh"};
    static constexpr std::span<const char* const> names{list};
};

struct MeshKey {
    MeshShape shape;
    Vector3 size;
    float radius;
    int segments;
    std::string file;  // the Mesh shape only
    bool operator==(const MeshKey&) const = default;
};

// One mesh per distinct shape and parameters, shared by every filter that asks for it.
class MeshCache {
public:
    static uint32_t Get(const MeshKey& key);
    static const Mesh& mesh(uint32_t id);
    static size_t count();
};

class MeshFilter : public Component {
public:
    MeshShape shape = MeshShape::Box;
    Vector3 size{1, 1, 1};  // full extents; cylinders and capsules use y for the height
    float radius = 0.5f;    // cylinder, sphere, capsule, and the rounded box's corners
    int segments = 16;

    std::string mesh;  // the Mesh shape: a mesh file relative to the asset root

    // The shared mesh for the current parameters; a mesh file that cannot be read shows nothing
    // (the reason is logged once).
    uint32_t meshId();
    const Mesh& sharedMesh() { return MeshCache::mesh(meshId()); }
    // What the shared mesh is scaled by to show this filter's shape (after meshId()): a box's or
    // plane's size, else one.
    Vector3 meshScale() const { return scale_; }

    template <class V>
    void Fields(V& v) {
        v("shape", shape);
        v("size", size);
        v("radius", radius);
        v("segments", segments);
        v("mesh", mesh);
    }

private:
    MeshKey cachedKey_{};
    uint32_t cachedId_ = UINT32_MAX;
    Vector3 scale_ = Vector3::one();
};

}  // namespace engine
