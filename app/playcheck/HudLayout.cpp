#include "app/playcheck/HudLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace app {
namespace {

// Edges may miss by this much (pixels): the layout's rounding.
constexpr float EDGE_SLACK = 0.5f;

engine::Rect ScreenRectOf(engine::RectTransform& rect) {
    engine::Vector3 corners[4];
    rect.GetWorldCorners(corners);  // an overlay canvas's world is the screen in pixels
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const engine::Vector3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void Collect(const engine::GameObject& object, bool topLevel, std::vector<HudElement>& out) {
    if (!object.activeInHierarchy())
        return;
    auto* rect = object.GetComponent<engine::RectTransform>();
    const bool control = object.GetComponent<engine::Selectable>() != nullptr;
    const bool piece = topLevel && object.GetComponent<engine::Graphic>() != nullptr;
    if (rect && (control || piece))
        out.push_back({object.path(), ScreenRectOf(*rect), &object});
    for (const engine::Transform* child : object.transform().children())
        Collect(child->gameObject(), false, out);
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - EDGE_SLACK && inner.y >= outer.y - EDGE_SLACK &&
           inner.x + inner.width <= outer.x + outer.width + EDGE_SLACK &&
           inner.y + inner.height <= outer.y + outer.height + EDGE_SLACK;
}

// The area two rectangles share, in square pixels.
float Shared(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > EDGE_SLACK && h > EDGE_SLACK ? w * h : 0;
}

bool IsWithin(const engine::GameObject* inner, const engine::GameObject* outer) {
    if (!inner || !outer)
        return false;
    for (const engine::Transform* t = &inner->transform(); t; t = t->parent())
        if (&t->gameObject() == outer)
            return true;
    return false;
}

std::string Describe(const engine::Rect& r) {
    return "x " + Figure(r.x, 0) + ".." + Figure(r.x + r.width, 0) + ", y " + Figure(r.y, 0) +
           ".." + Figure(r.y + r.height, 0);
}

}  // namespace

std::vector<HudElement> HudElementRects(engine::World& world, const ScreenShape& shape) {
    const int width = world.screenWidth();
    const int height = world.screenHeight();
    const float dpi = world.screenDpi();
    std::vector<engine::Canvas*> canvases;
    world.FindObjectsOfType(canvases);
    std::vector<HudElement> out;
    world.SetScreen(shape.pixelWidth(), shape.pixelHeight(), dpi);
    for (engine::Canvas* canvas : canvases)
        if (canvas->renderMode == engine::RenderMode::ScreenSpaceOverlay) {
            canvas->PlaceOnScreen();
            for (const engine::Transform* child : canvas->transform().children())
                Collect(child->gameObject(), true, out);
        }
    world.SetScreen(width, height, dpi);
    for (engine::Canvas* canvas : canvases)
        if (canvas->renderMode == engine::RenderMode::ScreenSpaceOverlay) {
            canvas->PlaceOnScreen();
            std::vector<engine::RectTransform*> rects;
            canvas->gameObject().GetComponentsInChildren(rects);
            for (engine::RectTransform* rect : rects)
                rect->Refresh();
        }
    return out;
}

void CheckHudLayout(const ScreenShape& shape, const std::vector<HudElement>& elements, double time,
                    PlayFindings& findings) {
    const float ratio = shape.pixelRatio;
    const engine::Rect screen{0, 0, float(shape.pixelWidth()), float(shape.pixelHeight())};
    const engine::Rect safe{shape.insetLeft * ratio, shape.insetBottom * ratio,
                            screen.width - (shape.insetLeft + shape.insetRight) * ratio,
                            screen.height - (shape.insetTop + shape.insetBottom) * ratio};
    const std::string where = std::string(" on ") + shape.name;
    std::vector<const HudElement*> shown;
    for (const HudElement& e : elements) {
        if (Shared(e.screen, screen) <= 0)
            continue;  // wholly off the screen: hidden
        shown.push_back(&e);
        if (!Inside(e.screen, screen))
            findings.AddOnce(PlayRule::HudOffScreen, time, e.path + where,
                             Describe(e.screen) + ", the screen " + Describe(screen));
        else if (!Inside(e.screen, safe))
            findings.AddOnce(PlayRule::HudOffSafeArea, time, e.path + where,
                             Describe(e.screen) + ", the safe area " + Describe(safe));
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const HudElement& a = *shown[i];
            const HudElement& b = *shown[j];
            if (IsWithin(a.object, b.object) || IsWithin(b.object, a.object))
                continue;
            if (const float area = Shared(a.screen, b.screen); area > 0)
                findings.AddOnce(PlayRule::HudOverlap, time, a.path + " and " + b.path + where,
                                 Figure(area, 0) + " square pixels shared");
        }
}

}  // namespace app
