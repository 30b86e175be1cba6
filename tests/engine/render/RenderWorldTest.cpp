/*
 * Checks how objects with a mesh filter and a renderer become draw batches, and which colour each
 * one gets. The fixture sets up a world with an empty scene and two materials, and its helper adds
 * objects to it. The batch tests then have the world's RenderWorld service build its batches and
 * read the instances in them. The colour test asks the renderers directly, following a colour from
 * the material through an optional property block.
 */
#include "engine/render/RenderWorld.h"

#include <gtest/gtest.h>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/Support.h"

using namespace engine;

class RenderWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.SetScenes({[](Scene&) {}});
        h.world().scenes().LoadSceneNow(0);
        // Bay and Paint differ in their colour and in how they take an override: Bay blends it in,
        // Paint is replaced by it.
        MaterialLibrary::Set("Bay", {Color{0.3f, 0.6f, 1, 1}, Shading::Lit, TintMode::Blend, true});
        MaterialLibrary::Set("Paint", {Color{1, 1, 1, 1}, Shading::Lit, TintMode::Replace, true});
    }
    // The material library is shared by the whole process, so these entries must not stay behind
    // for other tests.
    void TearDown() override { MaterialLibrary::Clear(); }
    // The material is given by name and looked up in the library. The returned renderer also leads
    // back to its object, which the tests use to move or hide it.
    MeshRenderer* Make(const char* material, MeshShape shape) {
        GameObject* go = h.world().CreateGameObject("r");
        go->AddComponent<MeshFilter>()->shape = shape;
        auto* r = go->AddComponent<MeshRenderer>();
        r->material = material;
        return r;
    }
    testing_support::WorldHarness h;
};

// Materials that differ only in colour share a batch (the colour is per instance); shading, shadow
// casting and the mesh each need one of their own.
TEST_F(RenderWorldTest, BatchesByMeshShadingAndShadowsNotByColour) {
    MaterialLibrary::Set("Flash",
                         {Color{1, 0.9f, 0.2f, 1}, Shading::Unlit, TintMode::Replace, true});
    for (int i = 0; i < 5; ++i)
        Make("Bay", MeshShape::Box);
    Make("Paint", MeshShape::Box);
    Make("Flash", MeshShape::Box);
    // Switched off on this renderer alone. Its material still casts shadows, so the renderer's own
    // setting has to be enough to split the batch.
    Make("Paint", MeshShape::Box)->castShadows = false;
    MeshRenderer* hidden = Make("Paint", MeshShape::Cylinder);
    auto& rw = h.world().Service<RenderWorld>();
    const auto& batches = rw.BuildBatches();
    // Six lit boxes that cast shadows, one unlit box, one box without shadows and one cylinder
    // make four batches.
    ASSERT_EQ(rw.batchCount(), 4u);
    EXPECT_EQ(batches[0].instances.size(), 6u) << "Bay and Paint boxes in one batch";
    // Instances keep the order in which the objects were made: the five Bay boxes are 0 to 4 and
    // the Paint box is 5.
    EXPECT_EQ(batches[0].instances[0].color, (Color{0.3f, 0.6f, 1, 1}));
    EXPECT_EQ(batches[0].instances[5].color, (Color{1, 1, 1, 1}));
    EXPECT_FALSE(batches[1].lit);
    EXPECT_FALSE(batches[2].castShadows);
    // The hidden cylinder was alone in its batch, so the next build has one batch fewer.
    hidden->gameObject().SetActive(false);
    rw.BuildBatches();
    EXPECT_EQ(rw.batchCount(), 3u);
}

// Boxes and planes of any size draw in one batch: the shared unit mesh is scaled by each
// instance's matrix, so every vertex lands where the sized mesh put it. A flat box keeps its own.
TEST_F(RenderWorldTest, BoxesOfEverySizeShareOneScaledMesh) {
    struct Case {
        MeshShape shape;
        Vector3 size;
        bool shared;
    };
    // The third box has no height. Scaling the unit mesh by 0 would give a matrix without an
    // inverse, so it must not share.
    const Case cases[] = {
        {MeshShape::Box, {2, 3, 4}, true},
        {MeshShape::Box, {0.5f, 1, 7}, true},
        {MeshShape::Box, {2, 0, 4}, false},
        {MeshShape::Plane, {6, 1, 3}, true},
    };
    for (const Case& c : cases) {
        MeshRenderer* r = Make("Bay", c.shape);
        r->gameObject().transform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 30, 0));
        MeshFilter* filter = r->gameObject().GetComponent<MeshFilter>();
        filter->size = c.size;
        // The id of the same shape at size one. When the filter returns this id, its size is no
        // longer in the mesh and has to be in the instance's matrix.
        const uint32_t unit = MeshCache::Get({c.shape, Vector3::one(), 0.5f, 16, ""});
        EXPECT_EQ(filter->meshId() == unit, c.shared) << c.size.x << "," << c.size.y;

        auto& rw = h.world().Service<RenderWorld>();
        const auto& batches = rw.BuildBatches();
        ASSERT_EQ(rw.batchCount(), 1u);
        const DrawInstance& drawn = batches[0].instances.at(0);
        const Mesh& mesh = MeshCache::mesh(batches[0].meshId);
        // The mesh built at its real size serves as the reference. The loop below pairs vertices
        // by index, so both meshes must list them in the same order.
        const Mesh& expected = MeshCache::mesh(MeshCache::Get({c.shape, c.size, 0.5f, 16, ""}));
        ASSERT_EQ(mesh.vertices.size(), expected.vertices.size());
        const Matrix4 world = r->transform().localToWorldMatrix();
        // Both sides are compared in world space: an edge of length 1 scaled by 2 must end up
        // where the sized mesh has its edge of length 2, after the same turn and move.
        for (size_t v = 0; v < mesh.vertices.size(); ++v) {
            Vector3 got = drawn.model.MultiplyPoint(mesh.vertices[v].position);
            Vector3 want = world.MultiplyPoint(expected.vertices[v].position);
            EXPECT_NEAR((got - want).Magnitude(), 0, 1e-4f) << v;
        }
        // Hidden so that the next case again finds exactly one batch.
        r->gameObject().SetActive(false);
    }
}

TEST_F(RenderWorldTest, ColorOverrideReplacesOrBlendsByTheMaterial) {
    MeshRenderer* bay = Make("Bay", MeshShape::Box);
    MeshRenderer* paint = Make("Paint", MeshShape::Box);
    EXPECT_EQ(bay->EffectiveColor(), (Color{0.3f, 0.6f, 1, 1}))
        << "no override: the material's colour";
    MaterialPropertyBlock block;
    // A colour that was not set reads as all zeros, the same as the clear override set next, so
    // the two cannot be told apart by their value.
    EXPECT_EQ(block.GetColor("_Color"), (Color{0, 0, 0, 0}));
    block.SetColor("_Color", {0, 0, 0, 0});
    bay->SetPropertyBlock(block);
    EXPECT_EQ(bay->EffectiveColor(), (Color{0.3f, 0.6f, 1, 1}))
        << "a clear override shows the material";
    block.SetColor("_Color", {0, 1, 0, 1});
    bay->SetPropertyBlock(block);
    paint->SetPropertyBlock(block);
    // At alpha 1 blending leaves nothing of the material, so both tint modes give the same green.
    EXPECT_EQ(bay->EffectiveColor(), (Color{0, 1, 0, 1}));
    block.SetColor("_Color", {0, 1, 0, 0.5f});
    bay->SetPropertyBlock(block);
    Color c = bay->EffectiveColor();
    // At alpha 0.5 each channel is half material and half override: red is 0.3 * 0.5 = 0.15, and
    // green is 0.6 * 0.5 + 1 * 0.5 = 0.8. Alpha is the weight here and is not passed on, so the
    // result keeps the material's 1.
    EXPECT_NEAR(c.r, 0.15f, 1e-6);
    EXPECT_NEAR(c.g, 0.8f, 1e-6);
    EXPECT_EQ(c.a, 1);
    // Paint was not given the changed block, so it still shows the colour from when its own was
    // set.
    EXPECT_EQ(paint->EffectiveColor(), (Color{0, 1, 0, 1}));
}
