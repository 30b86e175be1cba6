#pragma once
// What the play check's observers look at in one frame: the live cars, guards and areas of the
// level, and the shapes they occupy on the ground (the x-z plane).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class BoxCollider;
class GameObject;
class World;
}  // namespace engine

namespace game {
class CarController;
class CarParkAreaController;
class StickmanBase;
}  // namespace game

namespace app {

// A turned box on the ground: centre, the two half axes (unit directions times half lengths).
struct GroundBox {
    engine::Vector2 centre;
    engine::Vector2 halfX;
    engine::Vector2 halfZ;

    bool Contains(engine::Vector2 point, float margin) const;
    bool Overlaps(const GroundBox& other, float slack) const;
    float DistanceTo(engine::Vector2 point) const;  // 0 inside
};

// An axis-aligned stretch of ground: the level's bounds.
struct GroundBounds {
    engine::Vector2 min{1e9f, 1e9f};
    engine::Vector2 max{-1e9f, -1e9f};
    void Add(engine::Vector2 p);
    void Grow(float by);
    bool Contains(engine::Vector2 p) const;
    bool empty() const { return min.x > max.x; }
};

inline engine::Vector2 Ground(engine::Vector3 p) {
    return {p.x, p.z};
}
// The box collider's footprint as it stands now.
GroundBox FootprintOf(const engine::BoxCollider& box);
// The area's own parking volume: its child box tagged "CarParkAreaColl"; none when it has none.
engine::BoxCollider* ParkingVolumeOf(const game::CarParkAreaController& area);
// A car's body: the first box collider on the car or beneath it.
engine::BoxCollider* CarBodyOf(const game::CarController& car);
// The point is on the world's screen, in front of the main camera.
bool IsOnScreen(const engine::World& world, engine::Vector3 point);
// A stable number for an object while it lives, and not reused after it is gone.
uint64_t KeyOf(const engine::Object& object);
// The area's number in its level (1-based), 0 when it has no record.
int AreaNumberOf(const game::CarParkAreaController& area);

class PlayScene {
public:
    // Finds the live cars, guards and areas again (the lists keep their room).
    void Refresh(engine::World& world);

    const std::vector<game::CarController*>& cars() const { return cars_; }
    const std::vector<game::StickmanBase*>& guards() const { return guards_; }
    const std::vector<game::CarParkAreaController*>& areas() const { return areas_; }

private:
    std::vector<game::CarController*> cars_;
    std::vector<game::StickmanBase*> guards_;
    std::vector<game::CarParkAreaController*> areas_;
};

}  // namespace app
