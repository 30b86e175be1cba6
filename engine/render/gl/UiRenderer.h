#pragma once
// Draws the quads the canvases make (CanvasMesh) from one dynamic vertex buffer: shapes as signed
// distances (rounded corners and fills cut in the shader), text from the font's distance atlas.
// Every quad shares the one atlas texture, so a list is one draw call.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/ui/CanvasMesh.h"

namespace engine {

class FontAtlas;

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs a current GL context; the font may be unbaked (then text draws nothing).
    bool Init(const FontAtlas& font);
    // Draws `list` through `viewProjection`; `depthTested` for world-space canvases, which the
    // scene may hide. Returns the draw calls made (0 or 1).
    int Draw(const UiDrawList& list, const Matrix4& viewProjection, bool depthTested);
    // Pixels on a screen of this size, origin at the bottom left.
    static Matrix4 PixelProjection(int width, int height);

private:
    void Reserve(size_t quads);

    uint32_t program_ = 0, vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, atlas_ = 0;
    int viewProjectionLocation_ = -1;
    size_t capacity_ = 0;  // quads
    bool warnedFull_ = false;
};

}  // namespace engine
