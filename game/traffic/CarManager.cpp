#include "game/traffic/CarManager.h"

#include <string>

#include "engine/core/Log.h"
#include "game/parking/CarParkAreaController.h"

namespace game {

void CarManager::Start() {
    CheckAreaOrder();
}

void CarManager::CheckAreaOrder() const {
    const std::string where = "CarManager on " + gameObject().path() + ": carParkAreas[";
    for (size_t k = 0; k < carParkAreas.size(); ++k) {
        const CarParkAreaController* area = carParkAreas[k].get();
        if (!area)
            engine::Log::Error(where + std::to_string(k) + "] names no parking area");
        else if (area->carParkObjects && area->carParkObjects->carParkID != int32_t(k + 1))
            engine::Log::Error(where + std::to_string(k) + "] is area " +
                               std::to_string(area->carParkObjects->carParkID) + ", not area " +
                               std::to_string(k + 1) + "; areas must be listed in number order");
    }
}

void CarManager::OpenNextCarArea(int carId) {
    if (carId < 0 || size_t(carId) + 1 >= carParkAreas.size())
        return;
    if (CarParkAreaController* next = carParkAreas[size_t(carId) + 1].get())
        next->gameObject().SetActive(true);
}

}  // namespace game
