#pragma once
// Triangle meshes: generated shapes and authored ones. Normals are per vertex, flat where faces
// meet.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

struct Bounds {
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
};

class Mesh {
public:
    std::vector<MeshVertex> vertices;
    // Triangles (a, b, c) with Cross(b - a, c - a) along the outward normal.
    std::vector<uint32_t> indices;

    Bounds bounds() const;
    size_t triangleCount() const { return indices.size() / 3; }

    // Shapes centred on the origin; sizes are full extents.
    static Mesh Box(Vector3 size);
    static Mesh RoundedBox(Vector3 size, float radius, int segments);
    static Mesh Cylinder(float radius, float height, int segments);
    static Mesh Sphere(float radius, int rings, int segments);
    static Mesh Capsule(float radius, float height, int segments);
    static Mesh Plane(float width, float depth);

private:
    void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal);
};

}  // namespace engine
