/*
 * Lays rectangles out from the root down: RefreshOnce climbs to the topmost parent first and
 * places on the way back, so a parent's rect_ is current when its child reads it. Place compares
 * the Transform and anchoredPosition with what it stored last time to learn which of them was
 * moved.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExactComponent.h"

namespace engine {

namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

void RectTransform::Awake() {
    Refresh();
}

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = transform().parent();
    return parent ? GetExactComponent<RectTransform>(parent->gameObject()) : nullptr;
}

void RectTransform::RefreshOnce(unsigned pass) {
    // Pass 0 never matches, so a plain Refresh recomputes the whole chain of parents.
    if (pass != 0 && pass == pass_)
        return;
    pass_ = pass;
    RectTransform* parent = ParentRect();
    if (parent)
        parent->RefreshOnce(pass);
    Place(parent);
}

void RectTransform::Place(RectTransform* parent) {
    if (!parent) {
        // A root rectangle is placed by its Transform, or by its canvas on the screen.
        if (Canvas* canvas = GetExactComponent<Canvas>(gameObject()))
            canvas->PlaceOnScreen();
        rect_ = {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
        return;
    }
    Rect outer = parent->placedRect();
    // For example, a parent spanning x -100 to 100 with anchors 0.25 and 0.75 gives lo -50 and hi
    // 50; a sizeDelta of 10 makes the width 110.
    Vector2 lo = outer.min() + Mul(outer.size(), anchorMin);
    Vector2 hi = outer.min() + Mul(outer.size(), anchorMax);
    Vector2 size = hi - lo + sizeDelta;
    Vector2 anchorPoint = lo + Mul(hi - lo, pivot);

    Vector3 local = transform().localPosition();
    Vector2 at{local.x, local.y};
    // If both changed, anchoredPosition wins; on the first placement there is nothing to compare
    // with, so it wins then too.
    if (placed_ && at != placedAt_ && anchoredPosition == placedAnchored_)
        anchoredPosition = at - anchorPoint;  // moved through its Transform
    Vector2 want = anchorPoint + anchoredPosition;
    // Depth is kept, and an unchanged place is not written again.
    if (want != at)
        transform().SetLocalPosition({want.x, want.y, local.z});
    placed_ = true;
    placedAt_ = want;
    placedAnchored_ = anchoredPosition;
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() {
    Refresh();
    return rect_;
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) {
    Refresh();
    const Rect& r = rect_;
    const Transform& t = transform();
    corners[0] = t.TransformPoint({r.x, r.y, 0});
    corners[1] = t.TransformPoint({r.x, r.y + r.height, 0});
    corners[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
    corners[3] = t.TransformPoint({r.x + r.width, r.y, 0});
}

}  // namespace engine
