/*
 * Runs an endless loop that tries to send one car to a bought parking area without a car, then
 * pauses for a random time. Start first checks the scene data; the checks only log, so the loop
 * starts whatever they find. Each step gathers the free areas, draws one, lets a running tutorial
 * replace that draw, and copies a template of the area's kind. No car comes until the start switch
 * is up, raised by a finished tutorial or by the tutorial's event.
 */
#include "game/traffic/CarManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "game/levels/GameManager.h"
#include "game/parking/CarParkAreaController.h"
#include "game/traffic/CarController.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

namespace {

constexpr int FIRST_TUTORIAL_AREA = 2;
constexpr int SECOND_TUTORIAL_AREA = 1;
constexpr float COLLIDER_BACK_SECONDS = 1;  // real time

// A missing level, or a level without game data, counts as an unfinished tutorial.
bool TutorialDone() {
    GameManager* level = GameManager::Instance();
    return level && level->gameData && level->gameData->isTutuorialDone;
}

// Every candidate area with the same chance.
size_t DrawArea(size_t count) {
    return size_t(engine::Random::Range(0, int(count)));
}

// Uniform in [0, count - 1), and 0 for one entry: the last of two or more is never drawn.
size_t DrawTemplate(size_t count) {
    return size_t(engine::Random::Range(0, int(count) - 1));
}

// The first match in list order wins, and areas without a record are passed over. Null means that
// no area in the given list has the number.
CarParkAreaController* FirstWithNumber(const std::vector<CarParkAreaController*>& areas, int id) {
    for (CarParkAreaController* area : areas)
        if (area->carParkObjects && area->carParkObjects->carParkID == id)
            return area;
    return nullptr;
}

}  // namespace

void CarManager::OnEnable() {
    if (TutorialDone())
        itCanStart = true;
    if (TutorialManager* tutorial = TutorialManager::Instance())
        tutorial->OnFirstCarAreaChoose.AddListener(this, &CarManager::AllowStart);
}

void CarManager::OnDisable() {
    if (TutorialManager* tutorial = TutorialManager::Instance())
        tutorial->OnFirstCarAreaChoose.RemoveListener(this, &CarManager::AllowStart);
}

void CarManager::AllowStart() {
    itCanStart = true;
}

void CarManager::Start() {
    CheckAreaOrder();
    CheckAreaData();
    // Room for every area now means the steps can refill the list without allocating, as long as
    // the area list does not grow.
    candidates.reserve(carParkAreas.size());
    StartCoroutine(SpawnRoutine());
}

void CarManager::CheckAreaData() const {
    const std::string where = LogPrefix();
    if (carSpawnInterval.x > carSpawnInterval.y)
        engine::Log::Error(where + "carSpawnInterval: the minimum is above the maximum");
    // Indexed below by the number of the area's CarType, so the order here must follow the order
    // of that enum.
    const char* names[] = {"carStandartPrefabs", "carElectricalPrefabs", "carBusPrefabs"};
    for (const engine::Ref<CarParkAreaController>& ref : carParkAreas) {
        const CarParkAreaController* area = ref.get();
        if (!area)
            continue;
        const std::string at = where + area->gameObject().path() + ": ";
        const auto& templates = TemplatesFor(area->carType);
        // An empty list, an empty entry or an entry without a CarController each make the list
        // unusable, and one bad entry is enough.
        bool usable = !templates.empty();
        for (const engine::Ref<engine::GameObject>& t : templates)
            usable = usable && t && t->GetComponent<CarController>();
        if (!usable)
            engine::Log::Error(where + names[int(area->carType)] +
                               ": needs templates carrying a CarController for " +
                               area->gameObject().path() + "; that area gets no cars");
        if (!area->spline || !area->exitSpline1 || !area->exitSpline2)
            engine::Log::Error(at +
                               "spline, exitSpline1, exitSpline2: a road is not set; its "
                               "cars cannot arrive or leave");
        int points = 0;
        for (const engine::Ref<engine::GameObject>& point : area->rejectPoints)
            if (point && point->CompareTag("RejectPoint") &&
                point->GetComponent<engine::BoxCollider>())
                ++points;
        if (points < 3 || area->rejectPoints.size() < 3)
            engine::Log::Error(at +
                               "rejectPoints: needs three objects tagged \"RejectPoint\" "
                               "with a box collider; turned-away cars drive straight on");
    }
}

const std::vector<engine::Ref<engine::GameObject>>& CarManager::TemplatesFor(CarType type) const {
    // Any kind other than the two named gets the standard list, so there is a list to return for
    // every value.
    switch (type) {
        case CarType::Bus:
            return carBusPrefabs;
        case CarType::Electrical:
            return carElectricalPrefabs;
        default:
            return carStandartPrefabs;
    }
}

engine::Coroutine CarManager::SpawnRoutine() {
    // Kept in the coroutine itself, so the count lasts across the pauses and begins at 0 again
    // when the routine is started anew.
    int createdCarCount = 0;
    for (;;) {
        SpawnStep(createdCarCount);
        co_await engine::WaitForSeconds{
            engine::Random::Range(carSpawnInterval.x, carSpawnInterval.y)};
    }
}

void CarManager::SpawnStep(int& createdCarCount) {
    // Rebuilt in every step, because areas can be bought, filled or destroyed during a pause and
    // the list holds plain pointers that would not notice.
    candidates.clear();
    for (const engine::Ref<CarParkAreaController>& ref : carParkAreas) {
        CarParkAreaController* area = ref.get();
        if (area && !area->carController && area->carParkObjects && area->carParkObjects->isBought)
            candidates.push_back(area);
    }
    // Leaving here while the switch is down also keeps the tutorial count still, so the first
    // tutorial car is number 0 however many steps went by before.
    if (candidates.empty() || !itCanStart)
        return;
    CarParkAreaController* area = candidates[DrawArea(candidates.size())];
    TutorialManager* tutorial = TutorialManager::Instance();
    if (!TutorialDone() && tutorial && tutorial->isShowingClickArea) {
        // A tutorial area that is taken leaves the random choice standing.
        if (CarParkAreaController* chosen = TutorialChoice(createdCarCount))
            area = chosen;
        // Goes up even when the wanted area was not free, so a tutorial turn is used once and not
        // retried. From 2 on, the random draw stands.
        ++createdCarCount;
    }
    const auto& templates = TemplatesFor(area->carType);
    if (templates.empty())
        return;
    const engine::GameObject* source = templates[DrawTemplate(templates.size())].get();
    // Checked on the template before copying, so the component fetched from the copy below can be
    // used without another test.
    if (!source || !source->GetComponent<CarController>())
        return;
    engine::GameObject* copy = engine::Instantiate(*source);
    auto* car = copy->GetComponent<CarController>();
    car->Initialize(area->spline.get());
    // This reference takes the area out of the candidates in later steps; without it a second car
    // could be sent to the same area.
    area->carController = car;
    car->selectedPark = area;
}

// Gives the area for tutorial car 0 or 1, or null to keep the random draw. Asking for car 1 also
// schedules the collider of area 2, whether or not area 1 is free.
CarParkAreaController* CarManager::TutorialChoice(int createdCarCount) {
    if (createdCarCount == 0)
        return FirstWithNumber(candidates, FIRST_TUTORIAL_AREA);
    if (createdCarCount != 1)
        return nullptr;
    engine::Tweens::DelayedCall(
        COLLIDER_BACK_SECONDS,
        [this] {
            // Searches the full area list and not the candidates, since area 2 may hold its car by
            // then and later steps refill the candidates.
            for (const engine::Ref<CarParkAreaController>& area : carParkAreas)
                if (area && area->carParkObjects &&
                    area->carParkObjects->carParkID == FIRST_TUTORIAL_AREA) {
                    if (auto* box = area->GetComponentInChildren<engine::BoxCollider>(true))
                        box->SetEnabled(true);
                    return;
                }
        },
        true)
        .SetTarget(*this);
    return FirstWithNumber(candidates, SECOND_TUTORIAL_AREA);
}

void CarManager::CheckAreaOrder() const {
    const std::string where = LogPrefix() + "carParkAreas[";
    // Index 0 must hold area 1, index 1 area 2 and so on. An area without a record has no number
    // to compare and is not reported.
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
    // The sign is tested before the conversion to size_t, which would turn -1 into a huge index.
    // With five areas, 3 activates the entry at index 4, while 4 has no successor and does
    // nothing.
    if (carId < 0 || size_t(carId) + 1 >= carParkAreas.size())
        return;
    if (CarParkAreaController* next = carParkAreas[size_t(carId) + 1].get())
        next->gameObject().SetActive(true);
}

}  // namespace game
