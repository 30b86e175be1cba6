/*
 * Measures where interface elements land on a trial screen. HudElementRects switches the world to
 * that screen, has PlaceAll lay out and walk each enabled root canvas, then restores the old
 * screen and places everything once more. The walk refreshes each rectangle before measuring it
 * and goes parent before child, so the results come in drawing order within a canvas.
 */
#include "engine/ui/HudLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasMesh.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Canvas sets camera_ and worldSpace_ for the walk that follows, and ToScreen depends on them; one
// collector can therefore serve canvas after canvas.
class Collector {
public:
    Collector(std::vector<HudElement>& out, const FontAtlas* font, unsigned pass)
        : out_(out), font_(font), pass_(pass) {}

    void Canvas(engine::Canvas& canvas) {
        camera_ = canvas.eventCamera();
        worldSpace_ = canvas.renderMode == RenderMode::WorldSpace;
        // Without a camera there is nothing to project through, so the whole canvas is skipped.
        if (worldSpace_ && !camera_)
            return;
        canvas.PlaceOnScreen();
        Walk(canvas.transform());
    }

private:
    void Walk(Transform& t) {
        GameObject& go = t.gameObject();
        // Returning here leaves out the children as well.
        if (!go.activeInHierarchy())
            return;
        if (RectTransform* rt = go.GetComponent<RectTransform>()) {
            rt->RefreshOnce(pass_);
            // Worked out before the components are visited, because an image on a pressable object
            // is its background and is not listed a second time. A text on the same object still
            // gets its own entry.
            const bool target = [&] {
                auto* s = go.GetComponent<Selectable>();
                return s && s->isActiveAndEnabled();
            }();
            if (target)
                Add(go, HudElementKind::Target, rt->placedRect(), 0);
            for (const auto& c : go.components()) {
                if (!c->isActiveAndEnabled())
                    continue;
                if (const auto* label = dynamic_cast<const Text*>(c.get())) {
                    const Rect box =
                        font_ ? CanvasMesh::TextBounds(*font_, label->text, float(label->fontSize),
                                                       label->alignment, rt->placedRect())
                              : rt->placedRect();
                    Add(go, HudElementKind::Text, box, float(label->fontSize));
                } else if (dynamic_cast<const Image*>(c.get()) && !target) {
                    Add(go, HudElementKind::Image, rt->placedRect(), 0);
                }
            }
        }
        for (Transform* child : t.children())
            Walk(*child);
    }

    bool ToScreen(Vector3 world, Vector2& screen) const {
        // Off world space, the transformed points already are screen pixels.
        if (!worldSpace_) {
            screen = {world.x, world.y};
            return true;
        }
        Vector3 p = camera_->WorldToScreenPoint(world);
        screen = {p.x, p.y};
        return p.z > 0;
    }

    // Adds nothing if even one corner lies behind the camera, since its projection would spoil the
    // bounds.
    void Add(GameObject& go, HudElementKind kind, const Rect& local, float fontSize) {
        const Transform& t = go.transform();
        const Vector3 corners[4] = {{local.x, local.y, 0},
                                    {local.x, local.y + local.height, 0},
                                    {local.x + local.width, local.y + local.height, 0},
                                    {local.x + local.width, local.y, 0}};
        Vector2 lo{0, 0}, hi{0, 0};
        for (int k = 0; k < 4; ++k) {
            Vector2 p;
            if (!ToScreen(t.TransformPoint(corners[k]), p))
                return;  // behind the camera
            // The first corner seeds the bounds. Starting from the zeros would stretch an element
            // spanning 100 to 300 into one spanning 0 to 300.
            lo = k == 0 ? p : Vector2{std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = k == 0 ? p : Vector2{std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        HudElement e;
        e.path = go.path();
        e.object = &go;
        e.kind = kind;
        e.worldSpace = worldSpace_;
        e.screen = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        if (kind == HudElementKind::Text) {
            // Measures the distance on screen between two points fontSize apart, through the
            // middle of the box, so that scale, rotation and perspective all count. A size of 40
            // on a canvas scaled by 1.5 gives 60 pixels.
            const Vector2 mid = local.center();
            Vector2 below, above;
            if (ToScreen(t.TransformPoint({mid.x, mid.y - fontSize * 0.5f, 0}), below) &&
                ToScreen(t.TransformPoint({mid.x, mid.y + fontSize * 0.5f, 0}), above))
                e.textHeight = std::hypot(above.x - below.x, above.y - below.y);
        }
        out_.push_back(std::move(e));
    }

    std::vector<HudElement>& out_;
    const FontAtlas* font_;
    unsigned pass_;
    Camera* camera_ = nullptr;
    bool worldSpace_ = false;
};

// A null `out` still runs the full walk, for the sake of the placement it does along the way. The
// fresh pass number makes RefreshOnce treat this as a new sweep.
void PlaceAll(World& world, std::vector<HudElement>* out, const FontAtlas* font) {
    std::vector<HudElement> ignored;
    Collector collect(out ? *out : ignored, font, world.Service<EventSystem>().NextRefreshPass());
    // Only roots start a walk; nested canvases are reached through their parents.
    for (const Ref<Canvas>& c : world.Service<CanvasList>().canvases)
        if (c && c->isActiveAndEnabled() && c->isRoot())
            collect.Canvas(*c);
}

}  // namespace

std::vector<HudElement> HudElementRects(World& world, int width, int height, ScreenInsets insets,
                                        const FontAtlas* font) {
    const int oldWidth = world.screenWidth(), oldHeight = world.screenHeight();
    const ScreenInsets oldInsets = world.safeAreaInsets();
    world.SetScreen(width, height, world.screenDpi());
    world.SetSafeAreaInsets(insets);
    std::vector<HudElement> out;
    PlaceAll(world, &out, font);
    world.SetScreen(oldWidth, oldHeight, world.screenDpi());
    world.SetSafeAreaInsets(oldInsets);
    // The rectangles still hold the trial layout at this point, so they are placed again after the
    // screen and insets have been restored.
    PlaceAll(world, nullptr, nullptr);  // back to the world's own screen
    return out;
}

}  // namespace engine
