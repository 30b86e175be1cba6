#pragma once
// The rectangle of an interface object, laid out against its parent's rectangle.
//
// The object's Transform stays the one truth for where it is drawn: the rectangle drives the local
// x, y of the Transform from the anchors and anchoredPosition, and when something moves the
// Transform directly (a tween, game code), anchoredPosition follows it on the next refresh. When a
// rect object wakes, its anchoredPosition places it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
public:
    // Fractions of the parent's rectangle; equal anchors pin a point, apart they stretch.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};    // fraction of this rectangle that sits at the anchor point
    Vector2 anchoredPosition;     // pivot relative to the anchor point, in the parent's units
    Vector2 sizeDelta{100, 100};  // size beyond the distance between the anchors

    // In this object's local units, around its pivot. Refreshes the placement first.
    Rect rect();
    // Bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vector3 corners[4]);
    // Brings the Transform and anchoredPosition in line (see above), parents first.
    void Refresh() { RefreshOnce(0); }
    // The same, at most once per nonzero `pass`: for a sweep over many rectangles in one moment.
    void RefreshOnce(unsigned pass);
    // The rectangle as last refreshed.
    const Rect& placedRect() const { return rect_; }

    template <class V>
    void Fields(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
    }

protected:
    void Awake() override;

private:
    RectTransform* ParentRect() const;
    void Place(RectTransform* parent);

    Rect rect_;
    unsigned pass_ = 0;
    bool placed_ = false;
    Vector2 placedAt_;        // local x, y last written or adopted
    Vector2 placedAnchored_;  // anchoredPosition at that time
};

}  // namespace engine
