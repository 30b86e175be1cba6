/*
 * Keeps the lists from which tap orders choose a guard. AddProtecting and FinishTheStayingProcess
 * move a guard between the free and sent lists by appending to one and removing from the other.
 * The selection is a separate list.
 */
#include "game/guards/UnitSelections.h"

#include <algorithm>

#include "game/guards/SelectableUnit.h"

namespace game {
namespace {

using UnitList = std::vector<engine::Ref<SelectableUnit>>;

void RemoveFirst(UnitList& list, SelectableUnit* unit) {
    if (auto it = std::find(list.begin(), list.end(), unit); it != list.end())
        list.erase(it);
}

}  // namespace

void UnitSelections::DropDestroyedSelections() {
    std::erase_if(unitSelected, [](const engine::Ref<SelectableUnit>& u) { return !u; });
}

void UnitSelections::ClickSelect(SelectableUnit* unit) {
    DropDestroyedSelections();
    DeSelectAll();
    unitSelected.push_back(unit);
}

void UnitSelections::DeSelectAll() {
    DropDestroyedSelections();
    unitSelected.clear();
}

void UnitSelections::DeSelect(SelectableUnit* unitToDeSelect) {
    RemoveFirst(unitSelected, unitToDeSelect);
}

void UnitSelections::AddProtecting(SelectableUnit* unit) {
    RemoveFirst(unitListEmpty, unit);
    unitListProtecting.push_back(unit);
}

// The unit is appended without a check, so it must currently be in the sent list.
void UnitSelections::FinishTheStayingProcess(SelectableUnit* unit) {
    unitListEmpty.push_back(unit);
    RemoveFirst(unitListProtecting, unit);
}

void UnitSelections::CheckSelectableState(engine::Vector3 hitPoint) {
    // Equal sizes mean that all are sent: with 4 registered and 3 sent, one is free and nothing
    // changes.
    if (unitList.size() != unitListProtecting.size())
        return;
    // The first of the nearest: what a stable ordering by distance puts in front.
    SelectableUnit* nearest = nullptr;
    float best = 0;
    for (const engine::Ref<SelectableUnit>& unit : unitListProtecting) {
        if (!unit)
            continue;
        const float d = engine::Vector3::Distance(unit->transform().position(), hitPoint);
        if (!nearest || d < best) {
            nearest = unit.get();
            best = d;
        }
    }
    if (!nearest)
        return;
    DeSelect(nearest);
    // Only the lists change here; the guard's link to its area remains for StickmanManager::Assign
    // to undo.
    FinishTheStayingProcess(nearest);
}

}  // namespace game
