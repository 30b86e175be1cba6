/*
 * Supplies the observers with the level's live objects and the geometry to compare them on the
 * ground. Box colliders are flattened to a centre and two half axes, on which the distance and
 * overlap tests work, so height plays no part in them. Refresh refills lists of bare pointers,
 * which is why it is called every frame, while KeyOf gives a number that can be kept between
 * frames.
 */
#include "app/playcheck/PlayScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/guards/StickmanBase.h"
#include "game/parking/CarParkAreaController.h"
#include "game/traffic/CarController.h"

namespace app {
namespace {

constexpr const char* PARKING_VOLUME_TAG = "CarParkAreaColl";

float Dot(engine::Vector2 a, engine::Vector2 b) {
    return a.x * b.x + a.y * b.y;
}
float Length(engine::Vector2 v) {
    return std::sqrt(Dot(v, v));
}

// Half the box's width along the unit direction `axis`.
float Reach(const GroundBox& box, engine::Vector2 axis) {
    return std::abs(Dot(box.halfX, axis)) + std::abs(Dot(box.halfZ, axis));
}

}  // namespace

bool GroundBox::Contains(engine::Vector2 point, float margin) const {
    return DistanceTo(point) <= margin;
}

// Measures how far the point lies beyond the box along each half axis and joins the two by
// Pythagoras, which relies on the axes being perpendicular. With half lengths 1 and 2, a point 4
// along the first and 6 along the second is 3 and 4 outside, so 5 away. An axis without length is
// skipped to avoid dividing by zero.
float GroundBox::DistanceTo(engine::Vector2 point) const {
    const engine::Vector2 d{point.x - centre.x, point.y - centre.y};
    float outside = 0;
    for (engine::Vector2 half : {halfX, halfZ}) {
        const float length = Length(half);
        if (length <= 0)
            continue;
        const float along = std::abs(Dot(d, half)) / length;
        const float over = std::max(0.0f, along - length);
        outside += over * over;
    }
    return std::sqrt(outside);
}

// A separating axis test: two boxes are apart if their shadows are apart along any of the four
// side directions. Slack widens the gap: with half widths of 1 each and a slack of 0.05, centres
// 1.97 apart do not overlap (2.02 >= 2), while 1.9 apart do unless another axis parts them.
bool GroundBox::Overlaps(const GroundBox& other, float slack) const {
    const engine::Vector2 d{other.centre.x - centre.x, other.centre.y - centre.y};
    for (engine::Vector2 half : {halfX, halfZ, other.halfX, other.halfZ}) {
        const float length = Length(half);
        if (length <= 0)
            continue;
        const engine::Vector2 axis{half.x / length, half.y / length};
        if (std::abs(Dot(d, axis)) + slack >= Reach(*this, axis) + Reach(other, axis))
            return false;
    }
    return true;
}

// The bounds start inside out, so the first point sets both corners.
void GroundBounds::Add(engine::Vector2 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
}

void GroundBounds::Grow(float by) {
    min = {min.x - by, min.y - by};
    max = {max.x + by, max.y + by};
}

bool GroundBounds::Contains(engine::Vector2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

GroundBox FootprintOf(const engine::BoxCollider& box) {
    const engine::Transform& t = box.transform();
    const engine::Vector3 scale = t.lossyScale();
    // The absolute scale keeps the half length positive on a mirrored object: size 2 at scale -3
    // gives 3.
    const engine::Vector3 x = t.right() * (box.size.x * 0.5f * std::abs(scale.x));
    const engine::Vector3 z = t.forward() * (box.size.z * 0.5f * std::abs(scale.z));
    return {Ground(t.TransformPoint(box.center)), Ground(x), Ground(z)};
}

// Looks at direct children only, and passes over a tagged child that has no box collider.
engine::BoxCollider* ParkingVolumeOf(const game::CarParkAreaController& area) {
    for (engine::Transform* child : area.transform().children())
        if (child->gameObject().CompareTag(PARKING_VOLUME_TAG))
            if (auto* box = child->gameObject().GetComponent<engine::BoxCollider>())
                return box;
    return nullptr;
}

engine::BoxCollider* CarBodyOf(const game::CarController& car) {
    return car.GetComponentInChildren<engine::BoxCollider>();
}

bool IsOnScreen(const engine::World& world, engine::Vector3 point) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return false;
    const engine::Vector3 s = camera->WorldToScreenPoint(point);
    // A point behind the camera can still project to coordinates within the screen, so the depth
    // is tested too. The edges count as on the screen.
    return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= float(world.screenWidth()) &&
           s.y <= float(world.screenHeight());
}

uint64_t KeyOf(const engine::Object& object) {
    const engine::Handle h = object.handle();
    // The index fills the upper 32 bits and the generation the lower: index 3, generation 2 gives
    // 3 x 2^32 + 2. The cast must come before the shift, or the index could be shifted out of its
    // own type.
    return uint64_t(h.index) << 32 | h.generation;
}

int AreaNumberOf(const game::CarParkAreaController& area) {
    return area.carParkObjects ? area.carParkObjects->carParkID : 0;
}

void PlayScene::Refresh(engine::World& world) {
    cars_.clear();
    guards_.clear();
    areas_.clear();
    world.FindObjectsOfType(cars_);
    world.FindObjectsOfType(guards_);
    world.FindObjectsOfType(areas_);
}

}  // namespace app
