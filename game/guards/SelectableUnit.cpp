/*
 * Enters a guard in the UnitSelections registry as it starts and switches its selection box on
 * request. A missing box is reported once in Awake and then tolerated, so the guard can still take
 * orders without one.
 */
#include "game/guards/SelectableUnit.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/guards/UnitSelections.h"

namespace game {

void SelectableUnit::Awake() {
    if (!selectBox)
        engine::Log::Error(LogPrefix() + "selectBox is not set; the guard shows no selection");
}

void SelectableUnit::Start() {
    UnitSelections* registry = UnitSelections::Instance();
    if (!registry) {
        engine::Log::Error(LogPrefix() +
                           "no UnitSelections in the scene; the guard takes no orders");
        return;
    }
    // Both lists are needed: CheckSelectableState compares the sizes of unitList and
    // unitListProtecting to tell whether everyone is busy.
    registry->unitList.push_back(this);
    registry->unitListEmpty.push_back(this);
}

void SelectableUnit::OnDestroy() {
    if (UnitSelections* registry = UnitSelections::Instance()) {
        auto& all = registry->unitList;
        if (auto it = std::find(all.begin(), all.end(), this); it != all.end())
            all.erase(it);
    }
}

void SelectableUnit::Select() {
    if (selectBox)
        selectBox->SetActive(true);
}

void SelectableUnit::DeSelect() {
    if (selectBox)
        selectBox->SetActive(false);
}

}  // namespace game
