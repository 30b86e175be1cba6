#pragma once
// The tap commands: a release on a parking area's tap volume sends the free guard nearest to the
// tapped point to hold that area (or pulls the nearest busy one when all are busy); a tap the area
// cannot take flashes it red.
#include <cstdint>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/framework/Singleton.h"

namespace game {

class CarParkAreaController;
class SelectableUnit;
class UnitSelections;

class StickmanManager : public Singleton<StickmanManager> {
public:
    static constexpr const char* AREA_TAG = "CarParkAreaColl";
    static constexpr const char* GROUND_LAYER = "Ground";

    bool stickmansCanMove = false;
    int32_t groundLayer = 0;  // the layers a tap ray can hit

    void SetArmyTarget(SelectableUnit* stickmans, engine::Vector3 center);
    // Sets stickmansCanMove at the end of the frame.
    engine::Coroutine ChangeStickmansMoveState(bool itCan);

    template <class V>
    void Fields(V& v) {
        v("groundLayer", groundLayer);
        v("formation", formation);
    }

protected:
    void Start() override;
    void Update() override;

private:
    void HandleTap(const engine::RaycastHit& hit);
    void Assign(CarParkAreaController& area, const engine::RaycastHit& hit);
    SelectableUnit* NearestFree(engine::Vector3 point) const;
    UnitSelections* Registry();

    engine::Ref<engine::GameObject> formation;
    engine::Ref<UnitSelections> unitSelections;
};

}  // namespace game
