#pragma once
// The scene's car spawner: its templates by kind of area, the level's parking areas in area-number
// order, the pause range between cars, the turn-away chance and the start switch. Once started it
// sends, after a random pause each time, a car of the right kind to a random bought area without a
// car; in a first game it waits for the guide and sends the first two cars to areas 2 and 1.
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "game/framework/Singleton.h"

namespace game {

class CarParkAreaController;
enum class CarType;

class CarManager : public Singleton<CarManager> {
public:
    std::vector<engine::Ref<engine::GameObject>> carStandartPrefabs;
    std::vector<engine::Ref<engine::GameObject>> carElectricalPrefabs;
    std::vector<engine::Ref<engine::GameObject>> carBusPrefabs;
    // Area k at index k - 1; areas beyond the level's records take themselves out.
    std::vector<engine::Ref<CarParkAreaController>> carParkAreas;
    engine::Vector2 carSpawnInterval{0.5f, 3};  // seconds between spawn steps, min and max
    float rejectionRate = 30;                   // percent of guarded cars turned away
    bool itCanStart = false;                    // cars come only once it is set

    template <class V>
    void Fields(V& v) {
        v("carStandartPrefabs", carStandartPrefabs);
        v("carElectricalPrefabs", carElectricalPrefabs);
        v("carBusPrefabs", carBusPrefabs);
        v("carParkAreas", carParkAreas);
        v("carSpawnInterval", carSpawnInterval);
        v("rejectionRate", rejectionRate);
        v("itCanStart", itCanStart);
    }
    static void Operations(auto& r) { r("OpenNextCarArea", &CarManager::OpenNextCarArea); }

    // Activates the area after the one at index `carId`, when the list has one.
    void OpenNextCarArea(int carId);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Checks the areas (by now those beyond the level have left the list), then starts spawning.
    void Start() override;

private:
    void CheckAreaOrder() const;
    // What a car of each bought area will rely on: its way out, its waypoints, its templates.
    void CheckAreaData() const;
    void AllowStart();
    engine::Coroutine SpawnRoutine();
    // One step: a car for a candidate area, when there is one and cars may come.
    void SpawnStep(int& createdCarCount);
    CarParkAreaController* TutorialChoice(int createdCarCount);
    const std::vector<engine::Ref<engine::GameObject>>& TemplatesFor(CarType type) const;

    std::vector<CarParkAreaController*> candidates;  // reused by every step
};

}  // namespace game
