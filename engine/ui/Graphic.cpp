/*
 * Gives drawn elements their canvas, rectangle, final colour and pointer test. The canvas and
 * rectangle are looked up lazily and kept until the hierarchy version changes. Raycast refreshes
 * the rectangle and builds a ray for one test, while RaycastPlaced expects both to be ready;
 * either way the last answer is reused when the inputs match bit for bit.
 */
#include "engine/ui/Graphic.h"

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExactComponent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Graphic::Find() const {
    if (foundAt_ == Transform::hierarchyVersion())
        return;
    foundAt_ = Transform::hierarchyVersion();
    canvas_ = GetExactComponentInParent<Canvas>(gameObject());
    rect_ = GetExactComponent<RectTransform>(gameObject());
}

Canvas* Graphic::canvas() const {
    Find();
    return canvas_.get();
}

RectTransform* Graphic::rectTransform() const {
    Find();
    return rect_.get();
}

Color Graphic::drawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

void Graphic::OnEnable() {
    World::Current().Service<EventSystem>().AddGraphic(*this);
}

void Graphic::OnDisable() {
    World::Current().Service<EventSystem>().RemoveGraphic(*this);
}

bool Graphic::Raycast(Vector2 screen, const Camera* camera, Vector3& world) const {
    RectTransform* rt = rectTransform();
    if (!rt)
        return false;
    rt->Refresh();
    return RaycastPlaced(RectTransformUtility::ScreenPointToRay(camera, screen), world);
}

bool Graphic::RaycastPlaced(const Ray& ray, Vector3& world) const {
    RectTransform* rt = rectTransform();
    if (!rt)
        return false;
    const Rect& r = rt->placedRect();
    const float* m = transform().localToWorldMatrix().m;  // affine: columns x, y, z, translation
    // Nineteen floats fill the struct without padding, so memcmp compares values only.
    // testedValid_ keeps the zeroed initial input from passing for a real test.
    const RayTestInput input{{ray.origin.x, ray.origin.y, ray.origin.z, ray.direction.x,
                              ray.direction.y, ray.direction.z, m[0], m[1], m[2], m[4], m[5], m[6],
                              m[12], m[13], m[14], r.x, r.y, r.width, r.height}};
    if (!testedValid_ || std::memcmp(&input, &tested_, sizeof input) != 0) {
        tested_ = input;
        testedValid_ = true;
        testedHit_ = RaycastRect(ray, m, r, testedPoint_);
    }
    // On a miss `world` is left as the caller had it.
    if (testedHit_)
        world = testedPoint_;
    return testedHit_;
}

bool Graphic::RaycastRect(const Ray& ray, const float* m, const Rect& r, Vector3& world) {
    // The rectangle as a corner and two edges in the world; solving for the hit point's share of
    // each edge needs no matrix inverse.
    Vector3 axisX{m[0], m[1], m[2]}, axisY{m[4], m[5], m[6]};
    Vector3 corner = Vector3{m[12], m[13], m[14]} + axisX * r.x + axisY * r.y;
    Vector3 ex = axisX * r.width;
    Vector3 ey = axisY * r.height;
    Vector3 normal = Vector3::Cross(ex, ey);
    float facing = Vector3::Dot(ray.direction, normal);
    // The tolerance grows with the normal's length, so it does not depend on the rectangle's size.
    // A zero width or height gives a zero normal and stops here, before the divisions below.
    if (facing <= 1e-6f * normal.Magnitude())
        return false;  // edge-on, empty or turned away
    float distance = Vector3::Dot(corner - ray.origin, normal) / facing;
    if (distance < 0)
        return false;  // behind the viewer
    Vector3 p = ray.GetPoint(distance);
    Vector3 d = p - corner;
    // Solves d = u * ex + v * ey by dot products, which also holds when the edges are skewed. With
    // square edges b is 0: for ex 200 long and a hit 50 along it, u = 10000 / 40000 = 0.25.
    float a = Vector3::Dot(ex, ex), b = Vector3::Dot(ex, ey), c = Vector3::Dot(ey, ey);
    float px = Vector3::Dot(d, ex), py = Vector3::Dot(d, ey);
    float det = a * c - b * b;
    float u = (c * px - b * py) / det;
    float v = (a * py - b * px) / det;
    // Written as a negated test so that a NaN share counts as a miss.
    if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1))
        return false;
    world = p;
    return true;
}

}  // namespace engine
