#pragma once
// The level's roster of guards and the three upgrades. At level start it lays out the home slots,
// nearest the grid's centre first, and creates the guards the record owns; it sells one more guard,
// a speed level and an income level at the record's prices and announces every purchase.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetRef.h"
#include "game/framework/Singleton.h"
#include "game/state/GameData.h"

namespace game {

class StickmanController;

class UpgradeManager : public Singleton<UpgradeManager> {
public:
    static constexpr int32_t MAX_STICKMAN_COUNT = 8;
    static constexpr int32_t MAX_UPGRADE_LEVEL = 10;
    // More home slots than this is taken for a mistake in gridSize.
    static constexpr int MAX_GRID_POINTS = 4096;

    // Hooks for code only; not authored.
    engine::Event<> OnStickmanBought;
    engine::Event<> OnUpgradeSpeed;
    engine::Event<> OnUpgradeIncome;
    engine::Event<> OnAnyUpgrade;  // after every purchase, after its own hook

    engine::Ref<engine::GameObject> stickmanPrefab;                   // the guard template
    std::vector<engine::Ref<engine::GameObject>> stickmanGridPoints;  // home slots, centre first
    engine::Vector3 gridPos{};                                        // the grid's first point
    engine::Vector2 gridSize{};  // points along world z (x) and along world x (y)
    float gridSpace = 1;
    std::vector<engine::Ref<engine::GameObject>> stickmanSpawnPoints;  // where new guards appear
    std::vector<engine::Ref<StickmanController>> stickmanControllers;  // in creation order

    template <class V>
    void Fields(V& v) {
        v("stickmanPrefab", stickmanPrefab);
        v("gridPos", gridPos);
        v("gridSize", gridSize);
        v("gridSpace", gridSpace);
        v("stickmanSpawnPoints", stickmanSpawnPoints);
    }
    static void Operations(auto& r) {
        r("BuyStickman", &UpgradeManager::BuyStickman);
        r("UpgradeSpeed", &UpgradeManager::UpgradeSpeed);
        r("UpgradeIncome", &UpgradeManager::UpgradeIncome);
    }

    // Each pays the price listed for the current count or level and raises it by one; a count the
    // price list does not reach buys nothing. Affordability is the panel's business.
    void BuyStickman();
    void UpgradeSpeed();
    void UpgradeIncome();

    // Number of home slots the grid gives: the points i < gridSize.y times j < gridSize.x.
    static double GridPointCount(engine::Vector2 gridSize);

protected:
    // Checks the authored set-up; a broken one is an error and the manager stays off.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildGrid();
    void SpawnRoster();
    // A new guard at a random spawn point, not yet sent anywhere.
    StickmanController* CreateGuard();
    // Pays the price listed for `counter` and raises it; false, paying nothing, when there is none.
    bool Pay(const std::vector<float>& prices, int32_t& counter);
    void AddStickman();
    void SetStickmansSpeed();

    engine::Vector3 centerPoint{};
    engine::AssetRef<GameData> gameData;
    bool rosterMade_ = false;
};

}  // namespace game
