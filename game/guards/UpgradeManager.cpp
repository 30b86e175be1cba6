/*
 * Sells guards and upgrades and keeps the guards on a grid of home slots. Waking checks the
 * authored set-up, and the first enable lays the grid, creates the owned guards and sets their
 * speed. A purchase goes through Pay, which changes the money and the counter in the shared game
 * record before any event is raised. The manager listens to its own OnStickmanBought, so
 * AddStickman finds the count already raised and takes its slot from it.
 */
#include "game/guards/UpgradeManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/guards/StickmanController.h"
#include "game/levels/GameManager.h"
#include "game/state/ListEntry.h"

namespace game {

// Rounds each extent up because BuildGrid counts from 0 while below it: 2.5 gives 0, 1 and 2, so a
// size of (2.5, 3) makes 9 points. Working in double lets Awake reject a huge size before an int
// loop runs over it.
double UpgradeManager::GridPointCount(engine::Vector2 size) {
    auto steps = [](float extent) { return extent > 0 ? std::ceil(double(extent)) : 0.0; };
    return steps(size.x) * steps(size.y);
}

void UpgradeManager::Awake() {
    const std::string where = LogPrefix();
    std::string error;
    const double slots = GridPointCount(gridSize);
    // The order matters, since later tests dereference what earlier ones found set. Only the first
    // failure is reported, and capping slots at 1e18 keeps its conversion to int64_t in range.
    if (!stickmanPrefab)
        error = "stickmanPrefab is not set";
    else if (!stickmanPrefab->GetComponent<StickmanController>())
        error = "stickmanPrefab has no StickmanController";
    else if (stickmanSpawnPoints.empty())
        error = "stickmanSpawnPoints is empty";
    else if (std::any_of(stickmanSpawnPoints.begin(), stickmanSpawnPoints.end(),
                         [](const auto& p) { return !p; }))
        error = "stickmanSpawnPoints names a missing object";
    else if (slots < MAX_STICKMAN_COUNT || slots > MAX_GRID_POINTS)
        error = "gridSize gives " + std::to_string(int64_t(std::min(slots, 1e18))) +
                " home slots; " + std::to_string(MAX_STICKMAN_COUNT) + " to " +
                std::to_string(MAX_GRID_POINTS) + " are needed";
    else if (!GameManager::Instance() || !GameManager::Instance()->gameData)
        error = "gameData: no level manager with a game record in the scene";
    if (!error.empty()) {
        engine::Log::Error(where + error + "; the upgrade manager stays off");
        SetEnabled(false);
    }
}

void UpgradeManager::OnEnable() {
    GameManager* manager = GameManager::Instance();
    if (!manager || !manager->gameData)
        return;  // checked when the manager woke; only a torn-down scene gets here
    gameData = manager->gameData;
    // Added on each enable and removed on each disable, so that one purchase makes one guard.
    OnStickmanBought.AddListener(this, &UpgradeManager::AddStickman);
    // The grid and the first guards are made once, however often the manager is enabled.
    if (!rosterMade_) {
        rosterMade_ = true;
        // Slots come first because SpawnRoster indexes them, and speeds last because they go to
        // the guards just created.
        BuildGrid();
        SpawnRoster();
        SetStickmansSpeed();
    }
}

void UpgradeManager::OnDisable() {
    OnStickmanBought.RemoveListener(this, &UpgradeManager::AddStickman);
}

void UpgradeManager::BuildGrid() {
    engine::World& world = engine::World::Current();
    int count = 0;
    // Rows run along world x up to gridSize.y, and points within a row along world z up to
    // gridSize.x.
    for (int i = 0; float(i) < gridSize.y; ++i) {
        for (int j = 0; float(j) < gridSize.x; ++j) {
            const engine::Vector3 at{gridPos.x + float(i) * gridSpace, gridPos.y,
                                     gridPos.z + float(j) * gridSpace};
            engine::GameObject* point = world.CreateGameObject("SpawnPoint", &transform());
            point->transform().SetPosition(at);
            stickmanGridPoints.push_back(point);
            centerPoint += at;
            ++count;
        }
    }
    // Turns the sum of the points into their mean. Awake accepts no grid below MAX_STICKMAN_COUNT
    // points, which is what keeps the divisor above zero.
    centerPoint = centerPoint / float(count);
    const engine::Vector3 center = centerPoint;
    // A slot's index decides which guard stands there, so the roster grows outward from the
    // middle. With 3 by 3 points, spacing 2 and gridPos at the origin, the centre is (2, 0, 2) and
    // that point becomes slot 0. Ties keep the order they were laid in.
    std::stable_sort(stickmanGridPoints.begin(), stickmanGridPoints.end(),
                     [center](const auto& a, const auto& b) {
                         return engine::Vector3::Distance(a->transform().position(), center) <
                                engine::Vector3::Distance(b->transform().position(), center);
                     });
}

void UpgradeManager::SpawnRoster() {
    const int32_t owned = gameData->dataFloatAndInts.stickmanCount;
    // Guard number k stands on slot k - 1, the same rule AddStickman follows. A count beyond the
    // grid is cut to the number of slots, and a count of zero or less creates none.
    for (int32_t index = 0; index < owned && size_t(index) < stickmanGridPoints.size(); ++index) {
        StickmanController* guard = CreateGuard();
        stickmanControllers.push_back(guard);
        guard->Initialize(stickmanGridPoints[size_t(index)]->transform().position());
    }
}

StickmanController* UpgradeManager::CreateGuard() {
    // Needs a non-empty list whose entries are all present, which Awake has checked.
    const int pick = engine::Random::Range(0, int(stickmanSpawnPoints.size()));
    const engine::Vector3 at = stickmanSpawnPoints[size_t(pick)]->transform().position();
    engine::GameObject* guard =
        engine::Instantiate(*stickmanPrefab, at, engine::Quaternion::identity(), &transform());
    return guard->GetComponent<StickmanController>();
}

void UpgradeManager::AddStickman() {
    const int32_t n = gameData->dataFloatAndInts.stickmanCount;
    // Testing n < 1 first keeps a negative count from becoming a huge size_t.
    if (n < 1 || size_t(n) > stickmanGridPoints.size()) {
        engine::Log::Warning(LogPrefix() + "guard " + std::to_string(n) +
                             " has no home slot; none is made");
        return;
    }
    StickmanController* guard = CreateGuard();
    // With three guards owned, a purchase raises the count to 4 and the new guard gets slot 3, the
    // first one free.
    guard->Initialize(stickmanGridPoints[size_t(n - 1)]->transform().position());
    stickmanControllers.push_back(guard);
    SetStickmansSpeed();
}

void UpgradeManager::SetStickmansSpeed() {
    // A guard that no longer exists is passed over, but its entry stays in the list.
    for (const engine::Ref<StickmanController>& guard : stickmanControllers)
        if (guard)
            guard->SetSpeed();
}

// The counter is a reference into the game record and also the position looked up, so the price
// must be read before the counter goes up: at 2 it charges the entry for 2 and leaves 3.
bool UpgradeManager::Pay(const std::vector<float>& prices, int32_t& counter) {
    const std::optional<float> price = EntryAt(prices, counter);
    if (!price)
        return false;
    gameData->dataFloatAndInts.totalMoney -= *price;
    ++counter;
    return true;
}

void UpgradeManager::BuyStickman() {
    if (!gameData ||
        !Pay(gameData->dataLists.stickmanPriceList, gameData->dataFloatAndInts.stickmanCount))
        return;
    // Raised before OnAnyUpgrade, so the new guard already exists when the general listeners run.
    OnStickmanBought.Invoke();
    OnAnyUpgrade.Invoke();
}

void UpgradeManager::UpgradeSpeed() {
    if (!gameData ||
        !Pay(gameData->dataLists.speedPriceList, gameData->dataFloatAndInts.speedLevel))
        return;
    OnUpgradeSpeed.Invoke();
    OnAnyUpgrade.Invoke();
    // Runs after Pay has raised speedLevel, so guards already on the field are told to set their
    // speed again.
    SetStickmansSpeed();
}

void UpgradeManager::UpgradeIncome() {
    if (!gameData ||
        !Pay(gameData->dataLists.incomePriceList, gameData->dataFloatAndInts.incomeLevel))
        return;
    OnUpgradeIncome.Invoke();
    OnAnyUpgrade.Invoke();
}

}  // namespace game
