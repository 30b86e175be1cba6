/*
 * Builds triangle meshes from a few size parameters. Curved surfaces are given as a function from
 * row and column to one vertex; AddGrid samples it, appends the vertices and joins them into
 * quads, while flat rectangles go through AddQuad. Both pass their triangles to AddTriangle, which
 * settles the winding from an outward direction, so a shape may list its corners either way round.
 * Vertices have to be in the mesh before a triangle refers to them, and new parts take their
 * indices from the vertex count at that moment.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;

// Adds triangle (a, b, c) turned so that it faces along `outward`.
void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c, Vector3 outward) {
    Vector3 n = Vector3::Cross(m.vertices[b].position - m.vertices[a].position,
                               m.vertices[c].position - m.vertices[a].position);
    // With a = (0,0,0), b = (1,0,0), c = (0,1,0) the cross product is (0,0,1). An outward of
    // (0,0,-1) gives a dot of -1, so the triangle is stored as a, c, b. Only the sign matters, so
    // `outward` need not have unit length.
    if (Vector3::Dot(n, outward) < 0)
        std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A grid of (rows + 1) x (cols + 1) vertices made by `at(i, j)`, as quads facing outward.
template <class F>
void AddGrid(Mesh& m, int rows, int cols, F at) {
    // Taken before the vertices are added, so a mesh can hold several grids one after another.
    uint32_t base = uint32_t(m.vertices.size());
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= cols; ++j)
            m.vertices.push_back(at(i, j));
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            // a and b are neighbours in row i, c and d lie above them in row i + 1. With 16
            // columns a row holds 17 vertices, so c is a + 17.
            uint32_t a = base + uint32_t(i * (cols + 1) + j), b = a + 1, c = a + uint32_t(cols + 1),
                     d = c + 1;
            // The normals of two opposite corners are summed because a single corner may lean far
            // from the quad's own direction on a coarse grid.
            Vector3 out = m.vertices[a].normal + m.vertices[d].normal;
            // Skip triangles that collapsed to a point (poles).
            auto area = [&](uint32_t x, uint32_t y, uint32_t z) {
                return Vector3::Cross(m.vertices[y].position - m.vertices[x].position,
                                      m.vertices[z].position - m.vertices[x].position)
                    .SqrMagnitude();
            };
            // At a sphere's bottom pole a and b coincide, so only a, d, c remains; at the top pole
            // c and d coincide and only a, b, d remains. The limit is on the squared length of the
            // cross product. Skipped triangles leave their vertices in place, so the indexing
            // stays regular.
            if (area(a, b, d) > 1e-14f)
                AddTriangle(m, a, b, d, out);
            if (area(a, d, c) > 1e-14f)
                AddTriangle(m, a, d, c, out);
        }
}

}  // namespace

Bounds Mesh::bounds() const {
    // An empty mesh gives a zero box at the origin. Otherwise the box starts from the first
    // vertex, not from zero, so a mesh away from the origin is not stretched to include it.
    if (vertices.empty())
        return {};
    Bounds b{vertices[0].position, vertices[0].position};
    for (const MeshVertex& v : vertices) {
        b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y),
                 std::min(b.min.z, v.position.z)};
        b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y),
                 std::max(b.max.z, v.position.z)};
    }
    return b;
}

// The corners go around the rectangle, since it is split along the diagonal from a to c. Each quad
// has four vertices of its own: sharing them with a neighbour would force one normal on both
// faces. A box therefore has 24 vertices and 12 triangles.
void Mesh::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
    uint32_t base = uint32_t(vertices.size());
    for (Vector3 p : {a, b, c, d})
        vertices.push_back({p, normal});
    AddTriangle(*this, base, base + 1, base + 2, normal);
    AddTriangle(*this, base, base + 2, base + 3, normal);
}

Mesh Mesh::Box(Vector3 size) {
    Mesh m;
    Vector3 h = size * 0.5f;
    m.AddQuad({-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
    m.AddQuad({-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z},
              {0, 0, -1});
    m.AddQuad({h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});
    m.AddQuad({-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z},
              {-1, 0, 0});
    m.AddQuad({-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0});
    m.AddQuad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z},
              {0, -1, 0});
    return m;
}

// Lays a grid over each of the six box faces, then pulls every grid point onto the rounded
// surface. Neighbouring faces sample the same points along their common edge, so they meet without
// a gap although they share no vertices.
Mesh Mesh::RoundedBox(Vector3 size, float radius, int segments) {
    Vector3 h = size * 0.5f;
    // A radius above half the shortest side would make the inner box in `project` turn inside out.
    // For size (2, 1, 4) the most is 0.5.
    float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    segments = std::clamp(segments, 1, 16);
    if (r <= 0)
        return Box(size);
    // Samples along one axis: the rounded band at each end, then the flat middle.
    auto samples = [&](float half) {
        std::vector<float> s;
        // Cosine steps put the samples closer together near the box edge. With 2 segments and r =
        // 1 the offsets from the end are 0, 0.29 and 1; the second loop mirrors them, so an axis
        // gets 2 * (segments + 1) samples.
        for (int k = 0; k <= segments; ++k)
            s.push_back(-half + r * (1 - std::cos(float(k) / float(segments) * PI * 0.5f)));
        for (int k = segments; k >= 0; --k)
            s.push_back(half - r * (1 - std::cos(float(k) / float(segments) * PI * 0.5f)));
        return s;
    };
    std::vector<float> sx = samples(h.x), sy = samples(h.y), sz = samples(h.z);
    auto project = [&](Vector3 p) {
        // The nearest point of the box shrunk by r. A point on a face is at least r away from it,
        // so the difference can be normalized; at a corner it is (r, r, r), which gives the
        // diagonal normal.
        Vector3 inner{std::clamp(p.x, -h.x + r, h.x - r), std::clamp(p.y, -h.y + r, h.y - r),
                      std::clamp(p.z, -h.z + r, h.z - r)};
        Vector3 n = (p - inner).Normalized();
        return MeshVertex{inner + n * r, n};
    };
    Mesh m;
    int nx = int(sx.size()) - 1, ny = int(sy.size()) - 1, nz = int(sz.size()) - 1;
    for (float sign : {-1.0f, 1.0f}) {
        AddGrid(m, ny, nx, [&](int i, int j) {
            return project({sx[size_t(j)], sy[size_t(i)], sign * h.z});
        });
        AddGrid(m, ny, nz, [&](int i, int j) {
            return project({sign * h.x, sy[size_t(i)], sz[size_t(j)]});
        });
        AddGrid(m, nz, nx, [&](int i, int j) {
            return project({sx[size_t(j)], sign * h.y, sz[size_t(i)]});
        });
    }
    return m;
}

// The side is a one-row grid with radial normals. The caps repeat the rim with vertical normals,
// so the edge between side and cap stays sharp.
Mesh Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::clamp(segments, 3, 128);
    float hy = height * 0.5f;
    Mesh m;
    AddGrid(m, 1, segments, [&](int i, int j) {
        float a = float(j) / float(segments) * 2 * PI;
        Vector3 n{std::cos(a), 0, std::sin(a)};
        return MeshVertex{{n.x * radius, i ? hy : -hy, n.z * radius}, n};
    });
    for (float sign : {-1.0f, 1.0f}) {
        Vector3 n{0, sign, 0};
        uint32_t centre = uint32_t(m.vertices.size());
        m.vertices.push_back({{0, sign * hy, 0}, n});
        // The rim's first point is repeated at the end, so the last triangle needs no wrap-around:
        // its indices end at centre + 1 + segments.
        for (int j = 0; j <= segments; ++j) {
            float a = float(j) / float(segments) * 2 * PI;
            m.vertices.push_back({{std::cos(a) * radius, sign * hy, std::sin(a) * radius}, n});
        }
        for (int j = 0; j < segments; ++j)
            AddTriangle(m, centre, centre + 1 + uint32_t(j), centre + 2 + uint32_t(j), n);
    }
    return m;
}

Mesh Mesh::Sphere(float radius, int rings, int segments) {
    // Two rings are the least that give a row between the poles; with one, every triangle would
    // collapse.
    rings = std::clamp(rings, 2, 128);
    segments = std::clamp(segments, 3, 128);
    Mesh m;
    AddGrid(m, rings, segments, [&](int i, int j) {
        // The polar angle runs from 0 at the bottom pole to PI at the top, hence the minus before
        // its cosine in y.
        float polar = float(i) / float(rings) * PI, a = float(j) / float(segments) * 2 * PI;
        Vector3 n{std::sin(polar) * std::cos(a), -std::cos(polar), std::sin(polar) * std::sin(a)};
        return MeshVertex{n * radius, n};
    });
    return m;
}

Mesh Mesh::Capsule(float radius, float height, int segments) {
    segments = std::clamp(segments, 3, 128);
    int half = std::max(2, segments / 4);
    // Half the length of the straight part. Height 2 and radius 0.5 give 0.5; a height below twice
    // the radius gives 0, and the result is a sphere of that radius.
    float body = std::max(0.0f, height * 0.5f - radius);
    Mesh m;
    // Rings from the bottom pole to the top pole; the two equator rings are shifted apart.
    AddGrid(m, 2 * half + 1, segments, [&](int i, int j) {
        // With 16 segments half is 4: rows 4 and 5 both get k = 4, the equator, shifted down and
        // up, and the quads between them form the straight side.
        int k = i <= half ? i : i - 1;  // ring half is repeated: bottom then top of the body
        float polar = float(k) / float(2 * half) * PI, a = float(j) / float(segments) * 2 * PI;
        Vector3 n{std::sin(polar) * std::cos(a), -std::cos(polar), std::sin(polar) * std::sin(a)};
        float shift = i <= half ? -body : body;
        return MeshVertex{n * radius + Vector3{0, shift, 0}, n};
    });
    return m;
}

// One-sided: both triangles face up.
Mesh Mesh::Plane(float width, float depth) {
    Mesh m;
    float hx = width * 0.5f, hz = depth * 0.5f;
    m.AddQuad({-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, {0, 1, 0});
    return m;
}

}  // namespace engine
