/*
 * Turns authored JSON into a Mesh that can be indexed without further checks. LoadMeshFile checks
 * the path, reads the text and hands it to ParseMeshFile, which fills a MeshData record and then
 * validates it while copying into the mesh. The first fault ends the work, and the partly built
 * mesh is dropped.
 */
#include "engine/render/MeshFile.h"

#include <cmath>

#include "engine/data/AssetRoot.h"
#include "engine/data/RecordJson.h"
#include "engine/platform/FileSystem.h"

namespace engine {
namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

std::optional<Mesh> ParseMeshFile(std::string_view text, const std::string& origin,
                                  std::string& error) {
    MeshData data;
    std::string why;
    if (!OverwriteRecordFromJson(data, text, why)) {
        error = origin + ": " + why;
        return std::nullopt;
    }
    auto fail = [&](const std::string& what) {
        error = origin + ": " + what;
        return std::nullopt;
    };
    if (data.normals.size() != data.vertices.size())
        return fail("normals: expected one per vertex (" + std::to_string(data.vertices.size()) +
                    "), not " + std::to_string(data.normals.size()));
    // Together with the range check below this also rejects a file without vertices, so a returned
    // mesh has at least one triangle.
    if (data.indices.empty() || data.indices.size() % 3 != 0)
        return fail("indices: expected whole triangles, not " +
                    std::to_string(data.indices.size()) + " indices");
    Mesh mesh;
    mesh.vertices.reserve(data.vertices.size());
    for (size_t i = 0; i < data.vertices.size(); ++i) {
        Vector3 n = data.normals[i];
        // Finiteness is tested first because a NaN length would pass the comparison. Normals may
        // have any length from 1e-6 up; they are normalized on the way in.
        if (!Finite(data.vertices[i]) || !Finite(n) || n.Magnitude() < 1e-6f)
            return fail("vertices[" + std::to_string(i) +
                        "]: needs finite numbers and a normal that is not zero");
        mesh.vertices.push_back({data.vertices[i], n.Normalized()});
    }
    mesh.indices.reserve(data.indices.size());
    for (size_t i = 0; i < data.indices.size(); ++i) {
        int32_t v = data.indices[i];
        // The sign is tested before the cast, which would turn -1 into a huge unsigned number. The
        // order of the indices is kept, so the winding is the file's own.
        if (v < 0 || size_t(v) >= data.vertices.size())
            return fail("indices[" + std::to_string(i) + "]: " + std::to_string(v) +
                        " is not a vertex");
        mesh.indices.push_back(uint32_t(v));
    }
    return mesh;
}

std::optional<Mesh> LoadMeshFile(const std::string& path, std::string& error) {
    // Check returns the reason a path is refused, or null when it is accepted.
    if (const char* bad = AssetRoot::Check(path)) {
        error = "mesh path \"" + path + "\": " + bad;
        return std::nullopt;
    }
    std::optional<std::string> text = FileSystem::ReadFile(AssetRoot::Path(path));
    if (!text) {
        error = "mesh \"" + path + "\" cannot be read";
        return std::nullopt;
    }
    return ParseMeshFile(*text, path, error);
}

}  // namespace engine
