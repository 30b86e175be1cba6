#include "game/state/LevelData.h"

namespace game {

void LevelData::UpdateID() {
    // An empty list has no last record to renumber.
    if (carParkObjects.empty())
        return;
    carParkObjects.back()->carParkID = int32_t(carParkObjects.size());
}

void LevelData::ResetBoughtFlags() {
    for (const auto& area : carParkObjects)
        area->isBought = area->carParkID <= startCarAreaCount;
}

LevelData LevelData::Clone() const {
    LevelData copy = *this;
    for (auto& area : copy.carParkObjects)
        area = std::make_shared<CarParkObjects>(*area);
    return copy;
}

}  // namespace game
