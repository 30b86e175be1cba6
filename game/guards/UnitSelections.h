#pragma once
// The registry of the scene's guards: every guard, the free ones, the ones sent to an area, and the
// current selection. Each guard is in exactly one of the free and the sent lists; ties in distance
// go to the guard listed first.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/framework/Singleton.h"

namespace game {

class SelectableUnit;

class UnitSelections : public Singleton<UnitSelections> {
public:
    std::vector<engine::Ref<SelectableUnit>> unitList;            // in order of registration
    std::vector<engine::Ref<SelectableUnit>> unitListEmpty;       // in order of becoming free
    std::vector<engine::Ref<SelectableUnit>> unitListProtecting;  // in order of assignment
    std::vector<engine::Ref<SelectableUnit>> unitSelected;

    // The selection becomes exactly `unit`.
    void ClickSelect(SelectableUnit* unit);
    // Empties the selection; selection boxes stay as they are.
    void DeSelectAll();
    void DeSelect(SelectableUnit* unitToDeSelect);
    void AddProtecting(SelectableUnit* unit);
    void FinishTheStayingProcess(SelectableUnit* unit);
    // When every guard is busy, frees the busy guard nearest to `hitPoint`.
    void CheckSelectableState(engine::Vector3 hitPoint);

private:
    void DropDestroyedSelections();
};

}  // namespace game
