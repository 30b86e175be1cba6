#pragma once
// Authored meshes: a small JSON file of positions, normals and triangles,
// {"vertices": [[x, y, z], ...], "normals": [[x, y, z], ...], "indices": [0, 1, 2, ...]},
// triangles wound as Mesh says (clockwise seen from outside, left-handed).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/render/Mesh.h"

namespace engine {

struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<int32_t> indices;

    template <class V>
    void Fields(V& v) {
        v("vertices", vertices);
        v("normals", normals);
        v("indices", indices);
    }
};

// The mesh in `text`, checked: one normal per vertex, whole triangles, indices in range, finite
// numbers. On failure nothing, and `error` names `origin` and the fault.
std::optional<Mesh> ParseMeshFile(std::string_view text, const std::string& origin,
                                  std::string& error);
// The same for a file relative to the asset root.
std::optional<Mesh> LoadMeshFile(const std::string& path, std::string& error);

}  // namespace engine
