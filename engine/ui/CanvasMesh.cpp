/*
 * Turns a world's canvases into two lists of quads, one for world space and one for overlays.
 * Build sorts the root canvases, places each one and lets AddCanvas walk its objects, parents
 * before children, so that the quads come out in drawing order. Images and text both end in
 * PushQuad, which writes four vertices per quad, and the last shape number tells the two kinds
 * apart.
 */
#include "engine/ui/CanvasMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/FontAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// Clamped before scaling, so 1.5 becomes 255 rather than wrapping; 0.5 rounds to 128.
uint8_t Byte(float v) {
    return uint8_t(std::lround(Mathf::Clamp01(v) * 255));
}

// Corners and uv must be in the same order; callers go lower left, upper left, upper right, lower
// right. Shape and fill are repeated on each vertex, so they are constant over the quad.
void PushQuad(UiDrawList& out, const Matrix4& m, const Vector2 corner[4], const Vector2 uv[4],
              const float shape[4], const float fill[4], Color c) {
    for (int i = 0; i < 4; ++i) {
        UiVertex v;
        v.position = m.MultiplyPoint({corner[i].x, corner[i].y, 0});
        v.uv = uv[i];
        std::copy(shape, shape + 4, v.shape);
        std::copy(fill, fill + 4, v.fill);
        v.color[0] = Byte(c.r), v.color[1] = Byte(c.g), v.color[2] = Byte(c.b),
        v.color[3] = Byte(c.a);
        out.vertices.push_back(v);
    }
}

// The radius never exceeds half the shorter side. On a 100 by 40 image a "Circle" gets 20, and a
// "RoundedRect" with no radius of its own gets 10.
float CornerRadius(const Image& image, float halfW, float halfH) {
    float most = std::min(halfW, halfH);
    if (image.sprite == "Circle")
        return most;
    float r = image.cornerRadius;
    // Written as a negation so that NaN also takes the default radius.
    if (image.sprite == "RoundedRect" && !(r > 0))
        r = most * 0.5f;
    return std::isfinite(r) ? std::clamp(r, 0.0f, most) : 0.0f;
}

}  // namespace

void CanvasMesh::AddImage(UiDrawList& out, const Image& image, const Rect& r,
                          const Matrix4& toWorld) {
    float fill[4] = {0, 0, 1, 0};
    if (image.type == ImageType::Filled) {
        if (image.fillAmount() <= 0)
            return;
        // Shifted by one, so that a method of value 0 differs from the 0 that marks an unfilled
        // quad.
        fill[0] = float(int(image.fillMethod) + 1);
        fill[1] = float(image.fillOrigin);
        fill[2] = image.fillAmount();
        fill[3] = image.fillClockwise ? 1.0f : 0.0f;
    }
    AddQuad(out, r, toWorld, image.drawColor(),
            CornerRadius(image, r.width * 0.5f, r.height * 0.5f), fill);
}

void CanvasMesh::AddRect(UiDrawList& out, const Rect& r, const Matrix4& toWorld, Color color,
                         float cornerRadius) {
    const float fill[4] = {0, 0, 1, 0};
    AddQuad(out, r, toWorld, color,
            std::clamp(cornerRadius, 0.0f, std::min(r.width, r.height) * 0.5f), fill);
}

void CanvasMesh::AddQuad(UiDrawList& out, const Rect& r, const Matrix4& toWorld, Color c,
                         float cornerRadius, const float fill[4]) {
    if (c.a <= 0 || r.width <= 0 || r.height <= 0)
        return;
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    float shape[4] = {hw, hh, cornerRadius, float(UiQuadKind::Shape)};
    Vector2 corner[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    // For shapes, uv is the offset from the centre in the rectangle's own units. A 100 by 40 quad
    // runs from (-50, -20) to (50, 20), matching the half sizes in shape.
    Vector2 uv[4] = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
    PushQuad(out, toWorld, corner, uv, shape, fill, c);
}

namespace {

// The first line takes ascent minus descent and each further one a line height. At scale 1 with
// ascent 30, descent -10 and line height 44, two lines take 40 + 44 = 84.
float TextBlockHeight(const FontAtlas& font, std::string_view text, float size) {
    float s = size / FontAtlas::BAKE_SIZE;
    int lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
    return (font.ascent() - font.descent()) * s + font.lineHeight() * s * float(lines - 1);
}

// The top of the block of lines placed in `r`.
float TextTop(const FontAtlas& font, std::string_view text, float size, TextAnchor alignment,
              const Rect& r) {
    // Alignment counts row by row, three columns each, so 4 is row 1, column 1. For a rectangle
    // from 0 to 100 and a block of 40, the top is at 100, 70 or 40 for rows 0, 1 and 2.
    int row = int(alignment) / 3;  // row 0 upper
    float block = TextBlockHeight(font, text, size);
    return row == 0   ? r.y + r.height
           : row == 1 ? r.y + r.height * 0.5f + block * 0.5f
                      : r.y + block;
}

// A line of 60 in a width of 100 starts at 0, 20 or 40. One wider than the rectangle is not
// clipped; when centred it sticks out equally on both sides.
float LineLeft(int column, float width, const Rect& r) {
    return column == 0 ? r.x : column == 1 ? r.x + (r.width - width) * 0.5f : r.x + r.width - width;
}

}  // namespace

// Uses the same line splitting and placing helpers as AddText, so the box matches where the lines
// are drawn. It may be larger than `r`.
Rect CanvasMesh::TextBounds(const FontAtlas& font, std::string_view text, float size,
                            TextAnchor alignment, const Rect& r) {
    const float s = size / FontAtlas::BAKE_SIZE;
    const int column = int(alignment) % 3;
    float left = 0, right = 0;
    bool first = true;
    size_t start = 0;
    // The equal sign gives empty text, or text ending in a newline, its last empty line, which
    // agrees with the line count in TextBlockHeight.
    while (start <= text.size()) {
        size_t end = std::min(text.find('\n', start), text.size());
        float width = font.LineWidth(text.substr(start, end - start)) * s;
        float x = LineLeft(column, width, r);
        // The first line sets both edges; starting from zero would stretch the box to the origin.
        left = first ? x : std::min(left, x);
        right = first ? x + width : std::max(right, x + width);
        first = false;
        start = end + 1;
    }
    const float top = TextTop(font, text, size, alignment, r);
    const float height = TextBlockHeight(font, text, size);
    return {left, top - height, right - left, height};
}

void CanvasMesh::AddText(UiDrawList& out, const FontAtlas& font, std::string_view text, float size,
                         TextAnchor alignment, const Rect& r, const Matrix4& toWorld, Color color) {
    // The negated size test also turns away NaN.
    if (!font.baked() || text.empty() || !(size > 0) || color.a <= 0)
        return;
    float s = size / FontAtlas::BAKE_SIZE;
    int column = int(alignment) % 3;  // column 0 left
    float lineHeight = font.lineHeight() * s;
    // The top of the block is one ascent above the first baseline.
    float baseline = TextTop(font, text, size, alignment, r) - font.ascent() * s;
    const float shape[4] = {0, 0, 0, float(UiQuadKind::Text)};
    const float fill[4] = {0, 0, 1, 0};
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        float width = font.LineWidth(line) * s;
        float x = LineLeft(column, width, r);
        const Glyph* previous = nullptr;
        // NextCodepoint moves i on, which is why the loop has no step of its own.
        for (size_t i = 0; i < line.size();) {
            const Glyph* g = font.Find(FontAtlas::NextCodepoint(line, i));
            // Kerning shifts the pen before the glyph is placed. `previous` starts null on each
            // line, so no pair spans a line break.
            if (previous)
                x += font.Kerning(*previous, *g) * s;
            previous = g;
            // A glyph without width, such as a space, adds no quad but still advances the pen.
            if (g->x1 > g->x0) {
                Vector2 corner[4] = {{x + g->x0 * s, baseline + g->y0 * s},
                                     {x + g->x0 * s, baseline + g->y1 * s},
                                     {x + g->x1 * s, baseline + g->y1 * s},
                                     {x + g->x1 * s, baseline + g->y0 * s}};
                // v runs against y: the lower corners take v1 and the upper ones v0.
                Vector2 uv[4] = {{g->u0, g->v1}, {g->u0, g->v0}, {g->u1, g->v0}, {g->u1, g->v1}};
                PushQuad(out, toWorld, corner, uv, shape, fill, color);
            }
            x += g->advance * s;
        }
        baseline -= lineHeight;
        start = end + 1;
    }
}

void CanvasMesh::AddCanvas(UiDrawList& out, const FontAtlas* font, Transform& t, unsigned pass) {
    GameObject& go = t.gameObject();
    // Returning here leaves out the whole subtree.
    if (!go.activeInHierarchy())
        return;
    if (RectTransform* rt = go.GetComponent<RectTransform>()) {
        // Must come before placedRect is read below. An object without a RectTransform draws
        // nothing itself, but its children are still visited.
        rt->RefreshOnce(pass);
        for (const auto& c : go.components()) {
            if (!c->isActiveAndEnabled())
                continue;
            // Components add their quads in the order they sit on the object. Without a font,
            // labels are skipped and images still drawn.
            if (const auto* image = dynamic_cast<const Image*>(c.get()))
                AddImage(out, *image, rt->placedRect(), t.localToWorldMatrix());
            else if (const auto* label = dynamic_cast<const Text*>(c.get()); label && font)
                AddText(out, *font, label->text, float(label->fontSize), label->alignment,
                        rt->placedRect(), t.localToWorldMatrix(), label->drawColor());
        }
    }
    for (Transform* child : t.children())
        AddCanvas(out, font, *child, pass);
}

void CanvasMesh::Build(World& world, const FontAtlas* font, Vector3 eye, UiDrawList& worldSpace,
                       UiDrawList& overlay) {
    worldSpace.Clear();
    overlay.Clear();
    // A member that is cleared, not remade, so its memory serves the next build.
    sorted_.clear();
    // A nested canvas is left out because AddCanvas reaches it through its root; listing it would
    // draw it twice.
    for (const Ref<Canvas>& c : world.Service<CanvasList>().canvases)
        if (c && c->isActiveAndEnabled() && c->isRoot())
            sorted_.push_back(c.get());
    // A full order (ties broken by the order of enabling), so a plain sort needs no buffer.
    std::sort(sorted_.begin(), sorted_.end(), [&](const Canvas* a, const Canvas* b) {
        bool aw = a->renderMode == RenderMode::WorldSpace,
             bw = b->renderMode == RenderMode::WorldSpace;
        // World-space canvases come first, the farthest leading: distance 10 goes before distance
        // 4. Their sortingOrder is not looked at. Overlays go from low sortingOrder to high, so
        // the higher ones are added last.
        if (aw != bw)
            return aw;
        if (aw) {
            float da = Vector3::Distance(a->transform().position(), eye),
                  db = Vector3::Distance(b->transform().position(), eye);
            if (da != db)
                return da > db;
        } else if (a->sortingOrder != b->sortingOrder) {
            return a->sortingOrder < b->sortingOrder;
        }
        return a->number() < b->number();
    });
    // One pass number serves all canvases of this build.
    unsigned pass = world.Service<EventSystem>().NextRefreshPass();
    for (Canvas* c : sorted_) {
        // Placed before the walk, because the matrices and rectangles below depend on the root.
        c->PlaceOnScreen();
        AddCanvas(c->renderMode == RenderMode::WorldSpace ? worldSpace : overlay, font,
                  c->transform(), pass);
    }
}

}  // namespace engine
