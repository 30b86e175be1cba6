#pragma once
// One level of the game record: its price, its start count and its parking records. Not to be
// confused with the empty scene component registered as "LevelData" (LevelDataComponent).
#include <cstdint>
#include <memory>
#include <vector>

namespace game {

// A parking area's record, shared by reference between the level table and the area's component.
struct CarParkObjects {
    int32_t carParkID = 0;  // 1-based; position i of the level's list carries id i + 1
    bool isBought = false;

    template <class V>
    void Fields(V& v) {
        v("carParkID", carParkID);
        v("isBought", isBought);
    }
};

struct LevelData {
    int32_t nextLevelNeededMoney = 0;
    int32_t startCarAreaCount = 0;
    std::vector<std::shared_ptr<CarParkObjects>> carParkObjects;

    template <class V>
    void Fields(V& v) {
        v("nextLevelNeededMoney", nextLevelNeededMoney);
        v("startCarAreaCount", startCarAreaCount);
        v("carParkObjects", carParkObjects);
    }

    // Gives the last parking record the id of its position (n for n records).
    void UpdateID();
    // Marks areas 1 to startCarAreaCount bought and the rest not bought.
    void ResetBoughtFlags();
    // A copy with parking records of its own, shared with nobody.
    LevelData Clone() const;
};

}  // namespace game
