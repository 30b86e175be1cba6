// Authored mesh files: checked when read, drawn through the mesh cache.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFile.h"
#include "engine/render/MeshFilter.h"
#include "tests/support/Support.h"

using namespace engine;

namespace {

// The first normal has length 2 on purpose, to show that reading brings it down to length 1.
const char* TRIANGLE =
    R"({"vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "normals": [[0, 0, -2], [0, 0, -1],
        [0, 0, -1]], "indices": [0, 1, 2]})";

TEST(MeshFileTest, ReadsPositionsUnitNormalsAndTriangles) {
    std::string error;
    std::optional<Mesh> m = ParseMeshFile(TRIANGLE, "t.json", error);
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->vertices.size(), 3u);
    EXPECT_EQ(m->triangleCount(), 1u);
    EXPECT_FLOAT_EQ(m->vertices[0].normal.z, -1);  // normalised
    EXPECT_FLOAT_EQ(m->vertices[1].position.y, 1);
}

TEST(MeshFileTest, BrokenMeshesAreRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each row breaks one rule. With three vertices the valid indices are 0 to 2, so 3 is one past
    // the end, and -1 must be refused before it can wrap round to a huge unsigned number. A normal
    // of length zero has no direction to normalise; that error is reported under vertices[1], by
    // the vertex it belongs to.
    const Case CASES[] = {
        {R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "normals": [[0,0,1]], "indices": [0,1,2]})",
         "normals: expected one per vertex (3), not 1"},
        {R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "normals": [[0,0,1],[0,0,1],[0,0,1]],
             "indices": [0,1]})",
         "indices: expected whole triangles"},
        {R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "normals": [[0,0,1],[0,0,1],[0,0,1]],
             "indices": [0,1,3]})",
         "indices[2]: 3 is not a vertex"},
        {R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "normals": [[0,0,1],[0,0,0],[0,0,1]],
             "indices": [0,1,2]})",
         "vertices[1]"},
        {R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "normals": [[0,0,1],[0,0,1],[0,0,1]],
             "indices": [0,1,-1]})",
         "indices[2]"},
        {R"({"vertices": "many"})", "vertices"},
        {R"({"vertices": [[0,0]], "normals": [[0,0,1]], "indices": [0,0,0]})", "vertices"},
    };
    for (const Case& c : CASES) {
        std::string error;
        EXPECT_FALSE(ParseMeshFile(c.text, "bad.json", error)) << c.text;
        // Whatever is wrong, the message must name the file.
        EXPECT_NE(error.find("bad.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(MeshFileTest, AFilterShowsTheAuthoredMeshOrNothing) {
    testing_support::WorldHarness h;
    MeshFilter* f = h.world().CreateGameObject("marker")->AddComponent<MeshFilter>();
    // The path set on the next line is that of an authored file; this shape makes the filter show
    // it instead of a generated mesh.
    f->shape = MeshShape::Mesh;
    f->mesh = "meshes/marker.json";
    const Mesh& marker = f->sharedMesh();
    // The count and the height below are those of the marker file itself, so a new model needs new
    // numbers here.
    EXPECT_EQ(marker.triangleCount(), 6u);
    EXPECT_NEAR(marker.bounds().size().y, 0.8f, 1e-5f);
    uint32_t id = f->meshId();
    MeshFilter* other = h.world().CreateGameObject("again")->AddComponent<MeshFilter>();
    other->shape = MeshShape::Mesh;
    other->mesh = "meshes/marker.json";
    // Two filters with the same path get the same id, so they show one cached mesh.
    EXPECT_EQ(other->meshId(), id);  // shared

    // Setting the path is enough: the next call for the mesh follows it. A file that is not there
    // gives an empty mesh and a line in the log, so callers still get something they can draw.
    f->mesh = "meshes/missing.json";
    EXPECT_EQ(f->sharedMesh().triangleCount(), 0u);
    EXPECT_TRUE(Log::Contains("meshes/missing.json"));
}

}  // namespace
