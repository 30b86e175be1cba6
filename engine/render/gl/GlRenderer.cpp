/*
 * Draws the scene's batches as instanced meshes in two passes: shadow casters into a depth texture
 * seen from the light, then the batches into the target framebuffer, looking that texture up.
 * DrawScene drives it all. UploadInstances first lays the instances in one buffer and leaves
 * order_ and firstInstance_, by which both passes find their ranges; MeshBuffers creates a mesh's
 * GL objects the first time it is drawn. Init must succeed before the first DrawScene, and a GL
 * context must be current in each of these steps and in the destructor.
 */
#include "engine/render/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/gl/GlShader.h"

namespace engine {
namespace {

// Per instance: a column-major model matrix and a colour.
constexpr int INSTANCE_FLOATS = 20;

// Locations 2 to 5 are the columns of the instance's matrix and 6 its colour, matching what
// MeshBuffers enables and BindBatch points. Normals go through the inverse transpose so that they
// stay perpendicular under uneven scale: a scale of (2, 1, 1) halves a normal's x instead of
// doubling it.
const char* SCENE_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
out vec3 vNormal;
out vec4 vColor;
out vec4 vShadow;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vColor = aColor;
    // Looked up a little off the surface: no acne, and no floating shadows from a depth bias.
    vShadow = uLightViewProjection * (world + vec4(normalize(vNormal) * uNormalOffset, 0.0));
    gl_Position = uViewProjection * world;
}
)";

// Points outside the shadow map count as lit. The border fade reaches full shadow 0.05 of the
// map's width in from the edge (0.05 * 20 = 1). uGroundFacing is the ground's own facing: with the
// light at 45 degrees it is 0.707, so the ground gets 0.707 / 0.707 = 1, and a surface square to
// the light is clamped to 1 too. Shadow() is skipped when uShadowStrength is 0, as the map may
// then hold nothing valid. With uLit at 0 the colour passes through unchanged.
const char* SCENE_FRAGMENT = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uShade;
uniform float uGroundFacing;
uniform float uShadowStrength;
uniform float uLit;
uniform sampler2DShadow uShadowMap;
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadow;
out vec4 fragColor;
float Shadow() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float s = 0.0;
    // Nine bilinear comparisons: a soft edge a few texels wide.
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            s += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * texel * 1.25, p.z - 0.0005));
    // Fade out towards the map's border, so its end is never a visible line.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    return mix(1.0, s / 9.0, clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0));
}
void main() {
    vec3 n = normalize(vNormal);
    float facing = dot(n, -uLightDirection);
    // The ground, and whatever faces the light at least as much, is in full light: colours show
    // as authored there, never brighter; turned away, they fall to the shade colour.
    float direct = clamp(facing / uGroundFacing, 0.0, 1.0);
    if (direct > 0.0 && uShadowStrength > 0.0) direct *= mix(1.0, Shadow(), uShadowStrength);
    vec3 shade = uShade * (0.9 + 0.1 * n.y);
    vec3 light = mix(shade, uLightColor, direct);
    fragColor = vec4(mix(vColor.rgb, vColor.rgb * light, uLit), vColor.a);
}
)";

// Uses the same attribute locations as the scene shader, so one vertex array per mesh serves both
// programs; normal and colour are simply not read.
const char* DEPTH_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// Empty because the rasterizer writes the depth by itself, but an ES program still needs a
// fragment shader to link.
const char* DEPTH_FRAGMENT = R"(#version 300 es
precision mediump float;
void main() {}
)";

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    // Ids that were never drawn leave entries whose names are all 0, which the GL delete calls
    // ignore.
    for (GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        GLuint buffers[] = {m.vertices, m.indices};
        glDeleteBuffers(2, buffers);
    }
    if (instanceBuffer_)
        glDeleteBuffers(1, &instanceBuffer_);
    if (shadowFbo_)
        glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_)
        glDeleteTextures(1, &shadowTexture_);
    if (litProgram_)
        glDeleteProgram(litProgram_);
    if (depthProgram_)
        glDeleteProgram(depthProgram_);
}

// After a failure the names made so far stay in the members, and the destructor frees them.
bool GlRenderer::Init() {
    litProgram_ = LinkProgram(SCENE_VERTEX, SCENE_FRAGMENT);
    depthProgram_ = LinkProgram(DEPTH_VERTEX, DEPTH_FRAGMENT);
    if (!litProgram_ || !depthProgram_)
        return false;
    // A uniform that the linked program does not use gets -1, and glUniform calls ignore that
    // location.
    uniforms_.depthLightViewProjection =
        glGetUniformLocation(depthProgram_, "uLightViewProjection");
    uniforms_.litViewProjection = glGetUniformLocation(litProgram_, "uViewProjection");
    uniforms_.litLightViewProjection = glGetUniformLocation(litProgram_, "uLightViewProjection");
    uniforms_.litLightDirection = glGetUniformLocation(litProgram_, "uLightDirection");
    uniforms_.litLightColor = glGetUniformLocation(litProgram_, "uLightColor");
    uniforms_.litShade = glGetUniformLocation(litProgram_, "uShade");
    uniforms_.litGroundFacing = glGetUniformLocation(litProgram_, "uGroundFacing");
    uniforms_.litNormalOffset = glGetUniformLocation(litProgram_, "uNormalOffset");
    uniforms_.litShadowStrength = glGetUniformLocation(litProgram_, "uShadowStrength");
    uniforms_.litShadowMap = glGetUniformLocation(litProgram_, "uShadowMap");
    uniforms_.litLit = glGetUniformLocation(litProgram_, "uLit");
    glGenTextures(1, &shadowTexture_);
    // Leaves the texture bound, which the parameter calls below depend on.
    SizeShadowMap(shadowSize_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A sampler2DShadow needs comparison mode: a look-up then returns how much of the sample
    // passes "reference <= stored depth", 1 for lit and 0 for shadowed, instead of the depth
    // itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has depth only, so there is no colour buffer to draw to or read from.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Error("the shadow map framebuffer is incomplete");
        return false;
    }
    return true;
}

// Gives the same texture name new storage, so its attachment to shadowFbo_ and its sampling
// parameters stay valid. The contents are undefined until the next ShadowPass.
void GlRenderer::SizeShadowMap(int size) {
    shadowSize_ = size;
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
}

// Uploads a mesh on its first use and afterwards returns the stored entry, so later changes to the
// mesh's data do not reach the GPU. The id is the index: id 7 on an empty list makes eight
// entries. A later call may grow meshes_ and so invalidate the returned reference.
GlRenderer::GpuMesh& GlRenderer::MeshBuffers(uint32_t meshId) {
    if (meshId >= meshes_.size())
        meshes_.resize(meshId + 1);
    GpuMesh& g = meshes_[meshId];
    if (g.vao)
        return g;
    const Mesh& mesh = MeshCache::mesh(meshId);
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    g.vertices = buffers[0];
    g.indices = buffers[1];
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The null offset requires the position to be the first member of MeshVertex.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    // The index buffer binding is stored in the bound vertex array, so this must come while g.vao
    // is bound; drawing later needs only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    g.indexCount = int(mesh.indices.size());
    // The four matrix columns and the colour advance once per instance, not per vertex. Their
    // pointers are left to BindBatch, since they depend on where the batch begins.
    for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(GLuint(2 + i));
        glVertexAttribDivisor(GLuint(2 + i), 1);
    }
    glBindVertexArray(0);
    return g;
}

// ES 3.0 has no draw call with a first instance, so the instance attributes are pointed at the
// batch's start instead. With 80 bytes per instance and firstInstance 10, the third column (i = 2)
// starts at 800 + 32 = 832. glVertexAttribPointer records the array buffer bound at that moment,
// so instanceBuffer_ must be bound first. The vertex array stays bound for the draw that follows.
void GlRenderer::BindBatch(const GpuMesh& m, size_t firstInstance) {
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    size_t stride = INSTANCE_FLOATS * sizeof(float);
    for (int i = 0; i < 5; ++i)
        glVertexAttribPointer(
            GLuint(2 + i), 4, GL_FLOAT, GL_FALSE, GLsizei(stride),
            reinterpret_cast<void*>(firstInstance * stride + size_t(i) * 4 * sizeof(float)));
}

// Example: batch 0 is mesh 2 with 3 instances, batch 1 is mesh 1 without shadows with 2, batch 2
// is mesh 1 casting with 4. order_ becomes {2, 1, 0} and firstInstance_ {6, 4, 0}, with 9
// instances in all.
void GlRenderer::UploadInstances(const std::vector<DrawBatch>& batches, size_t count) {
    // Batches of one mesh lie next to each other, shadow casters first, so that the shadow pass,
    // which needs no material, draws each mesh's casters at once.
    order_.resize(count);
    for (size_t b = 0; b < count; ++b)
        order_[b] = uint32_t(b);
    // ShadowPass finds its runs by this order: mesh by mesh, and within a mesh the casters (true)
    // before the rest (false).
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        if (batches[a].meshId != batches[b].meshId)
            return batches[a].meshId < batches[b].meshId;
        return batches[a].castShadows > batches[b].castShadows;
    });
    size_t total = 0;
    firstInstance_.resize(count);
    for (uint32_t b : order_) {
        // Indexed by batch number, not by place in order_, so the lit pass can look its batches up
        // directly.
        firstInstance_[b] = total;
        total += batches[b].instances.size();
    }
    scratch_.resize(total * INSTANCE_FLOATS);
    float* out = scratch_.data();
    for (uint32_t b : order_)
        for (const DrawInstance& i : batches[b].instances) {
            // The layout must match BindBatch: 16 matrix floats, column by column, then the colour
            // as the fifth group of four.
            std::copy(i.model.m, i.model.m + 16, out);
            out[16] = i.color.r, out[17] = i.color.g, out[18] = i.color.b, out[19] = i.color.a;
            out += INSTANCE_FLOATS;
        }
    if (!instanceBuffer_)
        glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Capacity counts instances and at least doubles, so a slowly growing scene seldom
    // reallocates: from 100, a need for 120 gives 200 and a need for 500 gives 500. The old
    // contents are lost, which is harmless as the whole frame's data is written next.
    if (total > instanceCapacity_) {
        instanceCapacity_ = std::max(total, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER,
                     GLsizeiptr(instanceCapacity_ * INSTANCE_FLOATS * sizeof(float)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (total)
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(scratch_.size() * sizeof(float)),
                        scratch_.data());
}

// Must follow UploadInstances for the same batches. It leaves the shadow framebuffer and its
// viewport set and culling off, so DrawScene sets all three again.
void GlRenderer::ShadowPass(const std::vector<DrawBatch>& batches, size_t count,
                            const Matrix4& lightViewProj) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // With the test off GL writes no depth at all; the interface turns it off.
    glEnable(GL_DEPTH_TEST);
    // glClear leaves depth alone while the depth mask is off, so the mask comes first.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(uniforms_.depthLightViewProjection, 1, GL_FALSE, lightViewProj.m);
    // Faces turned away from the light are drawn as well, so open or one-sided meshes also cast.
    glDisable(GL_CULL_FACE);
    // Each turn takes the run of casters of one mesh from k up to end. With mesh 1 casting, mesh 1
    // casting, mesh 1 not casting and mesh 2 casting, k = 0 draws two batches at once, k = 2 draws
    // nothing and k = 3 draws the last.
    for (size_t k = 0; k < count;) {
        const DrawBatch& first = batches[order_[k]];
        size_t instances = 0, end = k;
        for (; end < count && batches[order_[end]].meshId == first.meshId &&
               batches[order_[end]].castShadows;
             ++end)
            instances += batches[order_[end]].instances.size();
        if (instances) {
            GpuMesh& m = MeshBuffers(first.meshId);
            // The run's instances lie end to end in the buffer, so the first batch's offset serves
            // them all.
            BindBatch(m, firstInstance_[order_[k]]);
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                    GLsizei(instances));
            ++stats_.drawCalls;
        }
        // At a batch that does not cast, end equals k; without the step to k + 1 the loop would
        // never finish.
        k = std::max(end, k + 1);
    }
}

// The order matters: the instances are uploaded and the shadow map sized before the fit and the
// shadow pass, and the map is complete before the lit pass samples it. The target's framebuffer is
// left bound, so whatever is drawn next lands on top of the scene.
void GlRenderer::DrawScene(RenderWorld& scene, const RenderView& view, int width, int height) {
    stats_ = {};
    const std::vector<DrawBatch>& batches = scene.BuildBatches();
    size_t count = scene.batchCount();
    Light* light = scene.light();
    // Without a light the scene gets a fixed slanting direction, white at intensity 1, and no
    // shadows.
    Vector3 lightDir = light ? light->transform().forward() : Vector3{0.3f, -1, 0.4f}.Normalized();
    Color lightColor = light ? light->color : Color::white();
    float intensity = light ? light->intensity : 1;
    float shadowStrength = light ? light->shadowStrength : 0;
    // Nothing to cast: no pass, and no look-ups into last frame's map.
    bool casters = false;
    for (size_t b = 0; b < count && !casters; ++b)
        casters = batches[b].castShadows && !batches[b].instances.empty();
    if (!casters)
        shadowStrength = 0;
    RenderSettings* settings = scene.settings();
    RenderSettings defaults;
    Color ambient = settings ? settings->ambientColor : defaults.ambientColor;
    Color background = settings ? settings->backgroundColor : defaults.backgroundColor;

    // One upload serves both passes.
    UploadInstances(batches, count);
    // Only when the target's size changes (a resize, a turn of the phone).
    if (const int size = ShadowMapSize(width, height); size != shadowSize_)
        SizeShadowMap(size);
    ShadowFitOptions fit;
    // Read after any resize above, so the fit works with the size the map really has.
    fit.mapSize = shadowSize_;
    Matrix4 viewProj = view.projection * view.view;
    Matrix4 lightViewProj = FitShadowToView(viewProj.Inverse(), lightDir, fit);
    // One texel of the map, in world units, along the light's view.
    Vector3 row{lightViewProj.at(0, 0), lightViewProj.at(0, 1), lightViewProj.at(0, 2)};
    // The row's length is clip units per world unit across the map, and clip space is 2 wide. A
    // length of 0.05 means 40 world units across; over 2048 texels that is about 0.02 each. The
    // lower bound prevents a division by zero.
    float texelWorld = 2 / std::max(row.Magnitude(), 1e-9f) / float(shadowSize_);
    if (shadowStrength > 0)
        ShadowPass(batches, count, lightViewProj);

    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glViewport(0, 0, width, height);
    glClearColor(background.r, background.g, background.b, 1);
    // Depth is cleared only while depth writes are on; UiRenderer::Draw turns them back on after
    // its own draws for this reason.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Both ShadowPass and UiRenderer::Draw leave culling off.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // left-handed: front faces wind clockwise on screen
    glCullFace(GL_BACK);
    glUseProgram(litProgram_);
    glUniformMatrix4fv(uniforms_.litViewProjection, 1, GL_FALSE, viewProj.m);
    glUniformMatrix4fv(uniforms_.litLightViewProjection, 1, GL_FALSE, lightViewProj.m);
    glUniform3f(uniforms_.litLightDirection, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(uniforms_.litLightColor, lightColor.r * intensity, lightColor.g * intensity,
                lightColor.b * intensity);
    glUniform3f(uniforms_.litShade, ambient.r, ambient.g, ambient.b);
    // The shader divides by this, so it is kept at 0.2 or more for a light near or below the
    // horizon. Straight down gives 1; a light whose ground facing is only 0.05 gives 0.2, and the
    // ground then gets 0.05 / 0.2 = a quarter of the direct light.
    glUniform1f(uniforms_.litGroundFacing, std::max(0.2f, Vector3::Dot(Vector3::up(), -lightDir)));
    glUniform1f(uniforms_.litNormalOffset, texelWorld * 1.5f);
    glUniform1f(uniforms_.litShadowStrength, shadowStrength);
    glActiveTexture(GL_TEXTURE0);
    // Bound again for each frame because the interface puts its font atlas on the same texture
    // unit.
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glUniform1i(uniforms_.litShadowMap, 0);

    // Goes in the scene's own batch order, not order_; firstInstance_ leads each batch to its
    // place in the buffer.
    for (size_t b = 0; b < count; ++b) {
        const DrawBatch& batch = batches[b];
        if (batch.instances.empty())
            continue;
        GpuMesh& m = MeshBuffers(batch.meshId);
        glUniform1f(uniforms_.litLit, batch.lit ? 1.0f : 0.0f);
        BindBatch(m, firstInstance_[b]);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(batch.instances.size()));
        ++stats_.drawCalls;
        stats_.instances += int(batch.instances.size());
        // Three indices make a triangle: 36 indices and 10 instances add 120. The shadow pass adds
        // to drawCalls only, so objects and triangles are not counted twice.
        stats_.triangles += m.indexCount / 3 * int(batch.instances.size());
    }
    glBindVertexArray(0);
}

// Reads whichever framebuffer is bound for reading. GL refuses to read pixels from a multisampled
// one, so such a frame has to be resolved first.
std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    std::vector<uint8_t> rows(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom up.
    std::vector<uint8_t> flipped(rows.size());
    size_t stride = size_t(width) * 4;
    // With a height of 3, output row 0 comes from GL's row 2, row 1 from 1 and row 2 from 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.data() + size_t(height - 1 - y) * stride, stride,
                    flipped.data() + size_t(y) * stride);
    return flipped;
}

// The camera looks along +z, and w takes the value of z. A point at z = n ends at depth -1 and one
// at z = f at +1, so n and f must differ and aspect must not be 0. At 60 degrees t is 1 / tan(30),
// about 1.73.
Matrix4 GlRenderer::Perspective(float fovY, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
    Matrix4 p;
    // Clears the last diagonal element too, so that w is z alone.
    std::fill(p.m, p.m + 16, 0.0f);
    p.at(0, 0) = t / aspect;
    p.at(1, 1) = t;
    p.at(2, 2) = (f + n) / (f - n);
    p.at(2, 3) = -2 * f * n / (f - n);
    p.at(3, 2) = 1;
    return p;
}

}  // namespace engine
