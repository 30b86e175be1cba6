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
        MaterialLibrary::Set("Bay", {Color{0.3f, 0.6f, 1, 1}, Shading::Lit, TintMode::Blend, true});
        MaterialLibrary::Set("Paint", {Color{1, 1, 1, 1}, Shading::Lit, TintMode::Replace, true});
    }
    void TearDown() override { MaterialLibrary::Clear(); }
    MeshRenderer* Make(const char* material, MeshShape shape) {
        GameObject* go = h.world().CreateGameObject("r");
        go->AddComponent<MeshFilter>()->shape = shape;
        auto* r = go->AddComponent<MeshRenderer>();
        r->material = material;
        return r;
    }
    testing_support::WorldHarness h;
};

TEST_F(RenderWorldTest, BatchesByMeshAndMaterial) {
    for (int i = 0; i < 5; ++i)
        Make("Bay", MeshShape::Box);
    Make("Paint", MeshShape::Box);
    MeshRenderer* hidden = Make("Paint", MeshShape::Cylinder);
    auto& rw = h.world().Service<RenderWorld>();
    rw.BuildBatches();
    EXPECT_EQ(rw.batchCount(), 3u);
    hidden->gameObject().SetActive(false);
    const auto& batches = rw.BuildBatches();
    ASSERT_EQ(rw.batchCount(), 2u);
    EXPECT_EQ(batches[0].instances.size() + batches[1].instances.size(), 6u);
}

TEST_F(RenderWorldTest, ColorOverrideReplacesOrBlendsByTheMaterial) {
    MeshRenderer* bay = Make("Bay", MeshShape::Box);
    MeshRenderer* paint = Make("Paint", MeshShape::Box);
    EXPECT_EQ(bay->EffectiveColor(), (Color{0.3f, 0.6f, 1, 1}))
        << "no override: the material's colour";
    MaterialPropertyBlock block;
    EXPECT_EQ(block.GetColor("_Color"), (Color{0, 0, 0, 0}));
    block.SetColor("_Color", {0, 0, 0, 0});
    bay->SetPropertyBlock(block);
    EXPECT_EQ(bay->EffectiveColor(), (Color{0.3f, 0.6f, 1, 1}))
        << "a clear override shows the material";
    block.SetColor("_Color", {0, 1, 0, 1});
    bay->SetPropertyBlock(block);
    paint->SetPropertyBlock(block);
    EXPECT_EQ(bay->EffectiveColor(), (Color{0, 1, 0, 1}));
    block.SetColor("_Color", {0, 1, 0, 0.5f});
    bay->SetPropertyBlock(block);
    Color c = bay->EffectiveColor();
    EXPECT_NEAR(c.r, 0.15f, 1e-6);
    EXPECT_NEAR(c.g, 0.8f, 1e-6);
    EXPECT_EQ(c.a, 1);
    EXPECT_EQ(paint->EffectiveColor(), (Color{0, 1, 0, 1}));
}
