/*
 * Draws lists of interface quads, rounded rectangles and distance-field text alike, with one
 * program and at most one draw call per list. Init uploads the font atlas and a fixed index
 * buffer, so Draw only has to send vertices, growing their buffer through Reserve. It draws into
 * the framebuffer bound at the time and restores the depth and blend state that the scene renderer
 * counts on.
 */
#include "engine/render/gl/UiRenderer.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/gl/GlShader.h"

namespace engine {
namespace {

// 16-bit indices: four vertices per quad.
constexpr size_t MAX_QUADS = 65536 / 4;

// Shape and fill are passed flat, so a quad's four vertices should carry the same values;
// position, uv and colour vary across it.
const char* UI_VERTEX_SHADER = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aShape;
layout(location = 3) in vec4 aFill;
layout(location = 4) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
flat out vec4 vShape;
flat out vec4 vFill;
out vec4 vColor;
void main() {
    vUv = aUv;
    vShape = aShape;
    vFill = aFill;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// vShape.w selects text. Otherwise vShape holds the half size and the corner radius, vUv is the
// offset from the rectangle's centre in the same units, and d is the signed distance to the
// rounded edge, negative inside. A radial fill from the top (origin 2) with amount 0.25 and
// vFill.w 1 starts at 90 degrees; a point to the right, at 0 degrees, has swept a quarter turn and
// is the last one filled. fract brings negative sweeps back into one turn.
const char* UI_FRAGMENT_SHADER = R"(#version 300 es
precision highp float;
uniform sampler2D uAtlas;
in vec2 vUv;
flat in vec4 vShape;
flat in vec4 vFill;
in vec4 vColor;
out vec4 fragColor;
const float TAU = 6.2831853;
// Whether the point lies in the filled part of the rectangle.
bool Filled(vec2 p, vec2 halfSize) {
    vec2 t = p / max(halfSize, vec2(1e-6)) * 0.5 + 0.5;
    float method = vFill.x, origin = vFill.y, amount = vFill.z;
    if (method < 0.5 || amount >= 1.0) return true;
    if (method < 1.5) return (origin < 0.5 ? t.x : 1.0 - t.x) <= amount;
    if (method < 2.5) return (origin < 0.5 ? t.y : 1.0 - t.y) <= amount;
    // Radial: the angle swept from the origin side (0 bottom, 1 right, 2 top, 3 left).
    float start = -TAU / 4.0 + origin * TAU / 4.0;
    float angle = atan(p.y, p.x);
    float swept = vFill.w > 0.5 ? start - angle : angle - start;
    return fract(swept / TAU) <= amount;
}
void main() {
    float alpha;
    if (vShape.w > 0.5) {
        // Text: 0.5 is the outline in the distance atlas; one screen pixel of softness.
        float d = texture(uAtlas, vUv).r;
        float w = max(fwidth(d) * 0.75, 1e-4);
        alpha = smoothstep(0.5 - w, 0.5 + w, d);
    } else {
        vec2 halfSize = vShape.xy;
        float r = vShape.z;
        vec2 q = abs(vUv) - halfSize + r;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        float w = max(fwidth(d), 1e-4);
        alpha = clamp(0.5 - d / w, 0.0, 1.0);
        if (!Filled(vUv, halfSize)) alpha = 0.0;
    }
    alpha *= vColor.a;
    if (alpha <= 0.002) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

}  // namespace

UiRenderer::~UiRenderer() {
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    // Names still 0, as after a failed Init, are ignored by GL.
    GLuint buffers[] = {vertexBuffer_, indexBuffer_};
    glDeleteBuffers(2, buffers);
    if (atlas_)
        glDeleteTextures(1, &atlas_);
    if (program_)
        glDeleteProgram(program_);
}

bool UiRenderer::Init(const FontAtlas& font) {
    program_ = LinkProgram(UI_VERTEX_SHADER, UI_FRAGMENT_SHADER);
    if (!program_)
        return false;
    viewProjectionLocation_ = glGetUniformLocation(program_, "uViewProjection");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uAtlas"), 0);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // The atlas has one byte per texel; with the default alignment of 4, rows whose width is no
    // multiple of 4 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint8_t blank = 0;
    // Without a baked font a single zero texel stands in: text then comes out fully transparent,
    // while shapes still draw.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.baked() ? font.width() : 1,
                 font.baked() ? font.height() : 1, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.baked() ? font.pixels().data() : &blank);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Recorded in the bound vertex array, so Draw never binds the index buffer itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    std::vector<uint16_t> indices(MAX_QUADS * 6);
    // Two triangles share the diagonal from the first to the third vertex: quad 1 becomes 4, 5, 6
    // and 4, 6, 7.
    for (size_t q = 0; q < MAX_QUADS; ++q) {
        auto v = uint16_t(q * 4);
        const uint16_t quad[6] = {v, uint16_t(v + 1), uint16_t(v + 2),
                                  v, uint16_t(v + 2), uint16_t(v + 3)};
        std::copy(quad, quad + 6, indices.begin() + ptrdiff_t(q * 6));
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    // The attribute pointers below refer to the buffer's name, not its storage, so they survive
    // later growth.
    Reserve(256);
    auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, shape)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, fill)));
    glEnableVertexAttribArray(4);
    // Colour comes as four bytes, normalized so that 255 reads as 1.0.
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    return true;
}

// Counts in quads and at least doubles: from 256, a need for 300 gives 512 and one for 600 gives
// 600. Growing discards the contents, so it must come before the upload.
void UiRenderer::Reserve(size_t quads) {
    if (quads <= capacity_)
        return;
    capacity_ = std::max(quads, capacity_ * 2);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_ * 4 * sizeof(UiVertex)), nullptr,
                 GL_DYNAMIC_DRAW);
}

// Returns the number of draw calls made, 0 or 1, for the caller's count. Quads beyond MAX_QUADS
// are dropped from the end of the list: of 20000, the last 3616. The warning is logged once per
// renderer.
int UiRenderer::Draw(const UiDrawList& list, const Matrix4& viewProjection, bool depthTested) {
    size_t quads = std::min(list.quadCount(), MAX_QUADS);
    if (!quads)
        return 0;
    if (quads < list.quadCount() && !warnedFull_) {
        Log::Warning("the interface has more quads than one draw can take; some are left out");
        warnedFull_ = true;
    }
    glBindVertexArray(vao_);
    Reserve(quads);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Orphan the old storage, so the driver need not wait for the last frame's draw.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_ * 4 * sizeof(UiVertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(quads * 4 * sizeof(UiVertex)),
                    list.vertices.data());
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, viewProjection.m);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Tested lists are hidden by nearer parts of the scene; the others cover whatever is there.
    if (depthTested) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Quads blend in list order, later over earlier; if they wrote depth, one could cut away
    // another behind it.
    glDepthMask(GL_FALSE);
    glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_SHORT, nullptr);
    // GlRenderer sets neither the depth function nor blending, so both go back to what its passes
    // expect.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return 1;
}

// Maps pixels with the origin at the bottom left to clip space: at a width of 1920, x = 0 gives
// -1, 960 gives 0 and 1920 gives 1. Elements not set here keep a default Matrix4's values, which
// have to be the identity's. A size of 0 counts as 1 to avoid dividing by zero.
Matrix4 UiRenderer::PixelProjection(int width, int height) {
    Matrix4 p;
    p.at(0, 0) = 2.0f / float(std::max(width, 1));
    p.at(1, 1) = 2.0f / float(std::max(height, 1));
    p.at(2, 2) = -1;
    p.at(0, 3) = -1;
    p.at(1, 3) = -1;
    return p;
}

}  // namespace engine
