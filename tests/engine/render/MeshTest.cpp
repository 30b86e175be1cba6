/*
 * Checks generated meshes by their geometry and not against stored vertex lists. A helper walks
 * the triangles once, testing which way each one faces and counting how often each edge is used.
 * The solid shapes go through it and then have their bounds and the length of their normals
 * compared. The plane is not closed, so its own test looks only at its size in triangles and the
 * way it faces.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace engine;

namespace {

// Every triangle faces away from the centre, and every edge is shared by exactly two triangles
// (a closed surface) once equal positions are merged.
void ExpectClosedAndOutward(const Mesh& m, const char* name) {
    // Guards the steps of three below. A failed assert leaves this helper only; the calling test
    // goes on.
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    std::map<std::tuple<long, long, long>, int> ids;
    auto id = [&](Vector3 p) {
        // Positions are rounded to a ten-thousandth, so 0.25 becomes 2500. Vertices that were
        // split to carry different normals then get the same key and count as one corner.
        auto key =
            std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
        // For a known key emplace changes nothing and returns the old entry; a new key gets the
        // next number, 0, 1, 2 and so on.
        return ids.emplace(key, int(ids.size())).first->second;
    };
    std::map<std::pair<int, int>, int> edges;
    Vector3 centre = m.bounds().center();
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        Vector3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                c = m.vertices[m.indices[t + 2]].position;
        // The order of the corners sets the direction of this vector, so a triangle wound the
        // wrong way points inwards.
        Vector3 n = Vector3::Cross(b - a, c - a);
        // Compares that direction with the one from the mesh's centre to the triangle's. This
        // works because the shapes bulge outwards everywhere. The small negative limit allows for
        // rounding.
        EXPECT_GT(Vector3::Dot(n, (a + b + c) / 3 - centre), -1e-6f)
            << name << " triangle " << t / 3;
        int ia = id(a), ib = id(b), ic = id(c);
        // The smaller number goes first, so an edge walked as 3-7 by one triangle and 7-3 by its
        // neighbour is counted as the same edge.
        for (auto [x, y] : {std::pair{ia, ib}, {ib, ic}, {ic, ia}})
            ++edges[{std::min(x, y), std::max(x, y)}];
    }
    for (auto& [e, count] : edges)
        EXPECT_EQ(count, 2) << name << " edge " << e.first << "-" << e.second;
}

}  // namespace

TEST(Mesh, GeneratedShapesAreClosedOutwardAndSized) {
    // The size is the full extent: a radius of 0.5 gives a width of 1, and the capsule's height of
    // 3 includes its round ends.
    struct Case {
        const char* name;
        Mesh mesh;
        Vector3 size;
    } cases[] = {
        {"box", Mesh::Box({2, 1, 4}), {2, 1, 4}},
        {"rounded box", Mesh::RoundedBox({2, 1, 4}, 0.25f, 3), {2, 1, 4}},
        {"cylinder", Mesh::Cylinder(0.5f, 2, 16), {1, 2, 1}},
        {"sphere", Mesh::Sphere(1, 8, 12), {2, 2, 2}},
        {"capsule", Mesh::Capsule(0.5f, 3, 12), {1, 3, 1}},
    };
    for (const Case& c : cases) {
        ExpectClosedAndOutward(c.mesh, c.name);
        Vector3 s = c.mesh.bounds().size();
        EXPECT_NEAR(s.x, c.size.x, 0.02f) << c.name;
        EXPECT_NEAR(s.y, c.size.y, 0.02f) << c.name;
        EXPECT_NEAR(s.z, c.size.z, 0.02f) << c.name;
        for (const MeshVertex& v : c.mesh.vertices)
            EXPECT_NEAR(v.normal.Magnitude(), 1, 1e-4f) << c.name;
    }
}

TEST(Mesh, PlaneFacesUp) {
    Mesh p = Mesh::Plane(3, 5);
    ASSERT_EQ(p.triangleCount(), 2u);
    Vector3 a = p.vertices[p.indices[0]].position, b = p.vertices[p.indices[1]].position,
            c = p.vertices[p.indices[2]].position;
    // The corner order of the first triangle must give a vector pointing up, or the plane would be
    // seen only from below once back faces are culled.
    EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0);
}
