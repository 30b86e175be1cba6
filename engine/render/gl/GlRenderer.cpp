#include "engine/render/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"

namespace engine {
namespace {

// Per instance: a column-major model matrix and a colour.
constexpr int kInstanceFloats = 20;

const char* kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec4 vColor;
out vec4 vShadow;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vColor = aColor;
    vShadow = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

const char* kSceneFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform float uLit;
uniform sampler2DShadow uShadowMap;
in vec3 vNormal;
in vec4 vColor;
in vec4 vShadow;
out vec4 fragColor;
float Shadow(float bias) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float s = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            s += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * texel * 1.5, p.z - bias));
    return s / 9.0;
}
void main() {
    vec3 n = normalize(vNormal);
    float facing = dot(n, -uLightDirection);
    float diffuse = max(facing, 0.0);
    float bias = mix(0.004, 0.0008, clamp(facing, 0.0, 1.0));
    float shadow = mix(1.0, Shadow(bias), uShadowStrength);
    // A soft sky fill from above keeps shaded sides readable.
    float sky = 0.5 + 0.5 * n.y;
    vec3 light = uAmbient * (0.75 + 0.25 * sky) + uLightColor * diffuse * shadow;
    vec3 lit = vColor.rgb * light;
    fragColor = vec4(mix(vColor.rgb, lit, uLit), vColor.a);
}
)";

const char* kDepthVertex = R"(#version 300 es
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

const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("shader did not compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vertex, const char* fragment) {
    GLuint v = Compile(GL_VERTEX_SHADER, vertex), f = Compile(GL_FRAGMENT_SHADER, fragment);
    if (!v || !f)
        return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("shader program did not link: ") + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

Matrix4 LookFrom(Vector3 eye, Vector3 forward) {
    Quaternion r = Quaternion::LookRotation(
        forward, std::abs(forward.y) > 0.99f ? Vector3::forward() : Vector3::up());
    return Matrix4::TRS(eye, r, Vector3::one()).Inverse();
}

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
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

bool GlRenderer::Init() {
    litProgram_ = Link(kSceneVertex, kSceneFragment);
    depthProgram_ = Link(kDepthVertex, kDepthFragment);
    if (!litProgram_ || !depthProgram_)
        return false;
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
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
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    g.indexCount = int(mesh.indices.size());
    for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(GLuint(2 + i));
        glVertexAttribDivisor(GLuint(2 + i), 1);
    }
    glBindVertexArray(0);
    return g;
}

void GlRenderer::BindBatch(const GpuMesh& m, size_t firstInstance) {
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    size_t stride = kInstanceFloats * sizeof(float);
    for (int i = 0; i < 5; ++i)
        glVertexAttribPointer(
            GLuint(2 + i), 4, GL_FLOAT, GL_FALSE, GLsizei(stride),
            reinterpret_cast<void*>(firstInstance * stride + size_t(i) * 4 * sizeof(float)));
}

void GlRenderer::UploadInstances(const std::vector<DrawBatch>& batches, size_t count) {
    size_t total = 0;
    firstInstance_.resize(count);
    for (size_t b = 0; b < count; ++b) {
        firstInstance_[b] = total;
        total += batches[b].instances.size();
    }
    scratch_.resize(total * kInstanceFloats);
    float* out = scratch_.data();
    for (size_t b = 0; b < count; ++b)
        for (const DrawInstance& i : batches[b].instances) {
            std::copy(i.model.m, i.model.m + 16, out);
            out[16] = i.color.r, out[17] = i.color.g, out[18] = i.color.b, out[19] = i.color.a;
            out += kInstanceFloats;
        }
    if (!instanceBuffer_)
        glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (total > instanceCapacity_) {
        instanceCapacity_ = std::max(total, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER,
                     GLsizeiptr(instanceCapacity_ * kInstanceFloats * sizeof(float)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (total)
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(scratch_.size() * sizeof(float)),
                        scratch_.data());
}

Matrix4 GlRenderer::FitLight(const std::vector<DrawBatch>& batches, size_t count,
                             Vector3 dir) const {
    // Bound every shadow caster's centre, padded by its mesh's size.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (size_t b = 0; b < count; ++b) {
        float pad = MeshCache::mesh(batches[b].meshId).bounds().size().Magnitude() * 0.5f;
        for (const DrawInstance& i : batches[b].instances) {
            Vector3 p{i.model.m[12], i.model.m[13], i.model.m[14]};
            lo = {std::min(lo.x, p.x - pad), std::min(lo.y, p.y - pad), std::min(lo.z, p.z - pad)};
            hi = {std::max(hi.x, p.x + pad), std::max(hi.y, p.y + pad), std::max(hi.z, p.z + pad)};
        }
    }
    if (lo.x > hi.x)
        lo = hi = Vector3{};
    Vector3 centre = (lo + hi) * 0.5f;
    float radius = std::max(1.0f, (hi - lo).Magnitude() * 0.5f);
    Matrix4 view = LookFrom(centre - dir * (radius * 2), dir);
    return Orthographic(radius, radius, 0.1f, radius * 4) * view;
}

void GlRenderer::ShadowPass(const std::vector<DrawBatch>& batches, size_t count,
                            const Matrix4& lightViewProj) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(glGetUniformLocation(depthProgram_, "uLightViewProjection"), 1, GL_FALSE,
                       lightViewProj.m);
    glDisable(GL_CULL_FACE);
    for (size_t b = 0; b < count; ++b) {
        const DrawBatch& batch = batches[b];
        if (!batch.castShadows || batch.instances.empty())
            continue;
        GpuMesh& m = MeshBuffers(batch.meshId);
        BindBatch(m, firstInstance_[b]);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(batch.instances.size()));
        ++stats_.drawCalls;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::DrawScene(RenderWorld& scene, const RenderView& view, int width, int height) {
    stats_ = {};
    const std::vector<DrawBatch>& batches = scene.BuildBatches();
    size_t count = scene.batchCount();
    Light* light = scene.light();
    Vector3 lightDir = light ? light->transform().forward() : Vector3{0.3f, -1, 0.4f}.Normalized();
    Color lightColor = light ? light->color : Color::white();
    float intensity = light ? light->intensity : 1;
    float shadowStrength = light ? light->shadowStrength : 0;
    RenderSettings* settings = scene.settings();
    Color ambient = settings ? settings->ambientColor : Color{0.45f, 0.47f, 0.52f, 1};
    Color background = settings ? settings->backgroundColor : Color{0.49f, 0.78f, 0.33f, 1};

    // One upload serves both passes.
    UploadInstances(batches, count);
    Matrix4 lightViewProj = FitLight(batches, count, lightDir);
    if (shadowStrength > 0)
        ShadowPass(batches, count, lightViewProj);

    glViewport(0, 0, width, height);
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // left-handed: front faces wind clockwise on screen
    glCullFace(GL_BACK);
    glUseProgram(litProgram_);
    Matrix4 viewProj = view.projection * view.view;
    glUniformMatrix4fv(glGetUniformLocation(litProgram_, "uViewProjection"), 1, GL_FALSE,
                       viewProj.m);
    glUniformMatrix4fv(glGetUniformLocation(litProgram_, "uLightViewProjection"), 1, GL_FALSE,
                       lightViewProj.m);
    glUniform3f(glGetUniformLocation(litProgram_, "uLightDirection"), lightDir.x, lightDir.y,
                lightDir.z);
    glUniform3f(glGetUniformLocation(litProgram_, "uLightColor"), lightColor.r * intensity,
                lightColor.g * intensity, lightColor.b * intensity);
    glUniform3f(glGetUniformLocation(litProgram_, "uAmbient"), ambient.r, ambient.g, ambient.b);
    glUniform1f(glGetUniformLocation(litProgram_, "uShadowStrength"), shadowStrength);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glUniform1i(glGetUniformLocation(litProgram_, "uShadowMap"), 0);
    GLint litLocation = glGetUniformLocation(litProgram_, "uLit");
    for (size_t b = 0; b < count; ++b) {
        const DrawBatch& batch = batches[b];
        if (batch.instances.empty())
            continue;
        GpuMesh& m = MeshBuffers(batch.meshId);
        glUniform1f(litLocation, batch.lit ? 1.0f : 0.0f);
        BindBatch(m, firstInstance_[b]);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(batch.instances.size()));
        ++stats_.drawCalls;
        stats_.instances += int(batch.instances.size());
        stats_.triangles += m.indexCount / 3 * int(batch.instances.size());
    }
    glBindVertexArray(0);
}

std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    std::vector<uint8_t> rows(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom up.
    std::vector<uint8_t> flipped(rows.size());
    size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.data() + size_t(height - 1 - y) * stride, stride,
                    flipped.data() + size_t(y) * stride);
    return flipped;
}

Matrix4 GlRenderer::Perspective(float fovY, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
    Matrix4 p;
    std::fill(p.m, p.m + 16, 0.0f);
    p.at(0, 0) = t / aspect;
    p.at(1, 1) = t;
    p.at(2, 2) = (f + n) / (f - n);
    p.at(2, 3) = -2 * f * n / (f - n);
    p.at(3, 2) = 1;
    return p;
}

Matrix4 GlRenderer::Orthographic(float hw, float hh, float n, float f) {
    Matrix4 p;
    p.at(0, 0) = 1 / hw;
    p.at(1, 1) = 1 / hh;
    p.at(2, 2) = 2 / (f - n);
    p.at(2, 3) = -(f + n) / (f - n);
    return p;
}

}  // namespace engine
