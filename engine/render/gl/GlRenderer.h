#pragma once
// The OpenGL ES 3.0 / WebGL 2 renderer: lit, instanced batches with a shadow map.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ShadowFit.h"

namespace engine {

struct RenderView {
    Matrix4 view;        // world to camera
    Matrix4 projection;  // camera to clip
    Vector3 position;
};

struct FrameStats {
    int drawCalls = 0;
    int instances = 0;
    int triangles = 0;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL context; false (logged) when shaders or buffers cannot be made.
    bool Init();
    // The framebuffer DrawScene draws into (0: the window's).
    void SetTarget(uint32_t framebuffer) { target_ = framebuffer; }
    // Draws the scene's batches into the target framebuffer of `width` x `height` pixels.
    void DrawScene(RenderWorld& scene, const RenderView& view, int width, int height);
    const FrameStats& stats() const { return stats_; }
    // Reads the framebuffer as top-to-bottom RGBA rows.
    std::vector<uint8_t> ReadPixels(int width, int height) const;

    // Left-handed projections with GL's clip depth range.
    static Matrix4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);

private:
    struct GpuMesh {
        uint32_t vao = 0, vertices = 0, indices = 0;
        int indexCount = 0;
    };
    GpuMesh& MeshBuffers(uint32_t meshId);
    // Every batch's instances, one after another in one buffer.
    void UploadInstances(const std::vector<DrawBatch>& batches, size_t count);
    void BindBatch(const GpuMesh& m, size_t firstInstance);
    // (Re)allocates the shadow map's depth texture at `size` texels a side.
    void SizeShadowMap(int size);
    void ShadowPass(const std::vector<DrawBatch>& batches, size_t count,
                    const Matrix4& lightViewProj);

    uint32_t litProgram_ = 0, depthProgram_ = 0;
    // Looked up once: no string searches in the frame.
    struct Uniforms {
        int depthLightViewProjection = -1;
        int litViewProjection = -1;
        int litLightViewProjection = -1;
        int litLightDirection = -1;
        int litLightColor = -1;
        int litShade = -1;
        int litGroundFacing = -1;
        int litNormalOffset = -1;
        int litShadowStrength = -1;
        int litShadowMap = -1;
        int litLit = -1;
    } uniforms_;
    uint32_t shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = MAX_SHADOW_MAP;  // follows the target: ShadowMapSize
    uint32_t target_ = 0;
    std::vector<GpuMesh> meshes_;
    std::vector<float> scratch_;
    std::vector<size_t> firstInstance_;
    std::vector<uint32_t> order_;  // batches in upload order
    uint32_t instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    FrameStats stats_;
};

}  // namespace engine
