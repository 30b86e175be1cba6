#pragma once
// The quads that draw the live canvases: images (solid, rounded, filled) and text, in drawing
// order, ready for one vertex buffer. Plain maths, so it runs and is tested headless; the GL back
// end only uploads and draws what it makes.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

class Canvas;
class FontAtlas;
class Image;
class World;

enum class UiQuadKind { Shape = 0, Text = 1 };

struct UiVertex {
    Vector3 position;  // world; on an overlay, screen pixels
    // Text: the atlas position. Shapes: the point from the rectangle's centre, in its units.
    Vector2 uv;
    float shape[4];  // half width, half height, corner radius, kind (UiQuadKind)
    float
        fill[4];  // method (0 none, 1 horizontal, 2 vertical, 3 radial), origin, amount, clockwise
    uint8_t color[4];
};

// Four vertices per quad, drawn as two triangles each.
struct UiDrawList {
    std::vector<UiVertex> vertices;
    size_t quadCount() const { return vertices.size() / 4; }
    void Clear() { vertices.clear(); }
};

class CanvasMesh {
public:
    // Builds the quads of every live root canvas: world-space ones into `worldSpace`, farthest
    // from `eye` first; overlays into `overlay`, by sortingOrder, then order of enabling.
    // Within a canvas, depth first through the hierarchy (children over their parents). Lists
    // keep their capacity, so a steady interface allocates nothing here.
    void Build(World& world, const FontAtlas* font, Vector3 eye, UiDrawList& worldSpace,
               UiDrawList& overlay);

    static void AddImage(UiDrawList& out, const Image& image, const Rect& rect,
                         const Matrix4& toWorld);
    // A plain rectangle with rounded corners (radius in the rectangle's units).
    static void AddRect(UiDrawList& out, const Rect& rect, const Matrix4& toWorld, Color color,
                        float cornerRadius);
    // Lines split at '\n', placed in `rect` as `alignment` says; `size` is the height from
    // ascent to descent, in the rectangle's units.
    static void AddText(UiDrawList& out, const FontAtlas& font, std::string_view text, float size,
                        TextAnchor alignment, const Rect& rect, const Matrix4& toWorld,
                        Color color);
    // The box AddText fills with those lines, in the rectangle's units (it may overflow `rect`).
    static Rect TextBounds(const FontAtlas& font, std::string_view text, float size,
                           TextAnchor alignment, const Rect& rect);

private:
    static void AddQuad(UiDrawList& out, const Rect& rect, const Matrix4& toWorld, Color color,
                        float cornerRadius, const float fill[4]);
    void AddCanvas(UiDrawList& out, const FontAtlas* font, Transform& t, unsigned pass);

    std::vector<Canvas*> sorted_;
};

}  // namespace engine
