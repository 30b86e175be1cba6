#pragma once
// One parking spot of a level. It binds itself to its saved record and is open, for sale (its sign
// shows the price and the buy button) or hidden; it sells itself and opens the next area; it works
// out what a guarded car pays; it keeps the flags by which cars, guards and taps see it; and it
// flashes green or red when a tap on it is taken or refused.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetRef.h"
#include "engine/path/SplineComputer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/parking/CarType.h"
#include "game/state/GameData.h"

namespace game {

class CarController;
class StickmanController;

class CarParkAreaController : public engine::Component {
public:
    static constexpr const char* COLOR_PROPERTY = "_Color";
    static constexpr engine::Color AVAILABLE_COLOR{0.25f, 1, 0.2f, 0.8f};
    static constexpr engine::Color UNAVAILABLE_COLOR{1, 0.25f, 0.2f, 0.8f};
    static constexpr float FLASH_SECONDS = 1;

    bool isEmpty = false;                             // no guard sent to it and no car on it
    engine::Ref<StickmanController> holdingStickman;  // the guard sent to it or standing on it
    engine::Ref<CarController> carController;         // the car coming to it or parked on it
    engine::Ref<engine::SplineComputer> spline;       // the cars' road in
    engine::Ref<engine::SplineComputer> exitSpline1;  // the two legs of a car's way out
    engine::Ref<engine::SplineComputer> exitSpline2;
    std::vector<engine::Ref<engine::GameObject>> rejectPoints;  // a turned-away car's waypoints
    std::string meshMaterial;
    CarType carType = CarType::Standart;
    // Authored: a record naming the area's number. From Awake on, the saved record of that number.
    std::shared_ptr<CarParkObjects> carParkObjects;
    engine::Ref<engine::GameObject> buyArea;  // the for-sale sign; hidden once the area is bought
    engine::Ref<engine::GameObject> buyAreaLockButton;
    engine::Ref<engine::GameObject> reservedArea;  // the held sign
    engine::Ref<engine::Text> reservedAreaMoneyText;
    float rewardMoney = 0;  // paid by one car served under guard

    template <class V>
    void Fields(V& v) {
        v("isEmpty", isEmpty);
        v("spline", spline);
        v("exitSpline1", exitSpline1);
        v("exitSpline2", exitSpline2);
        v("rejectPoints", rejectPoints);
        v("meshMaterial", meshMaterial);
        v("carType", carType);
        v("carParkObjects", carParkObjects);
        v("buyArea", buyArea);
        v("buyAreaLockButton", buyAreaLockButton);
        v("reservedArea", reservedArea);
        v("reservedAreaMoneyText", reservedAreaMoneyText);
    }
    static void Operations(auto& r) {
        r("BuyCarArea", &CarParkAreaController::BuyCarArea);
        r("OpenCarParkArea", &CarParkAreaController::OpenCarParkArea);
        r("SetMaterialAvailable", &CarParkAreaController::SetMaterialAvailable);
        r("SetMaterialUnAvailable", &CarParkAreaController::SetMaterialUnAvailable);
    }

    void ProtectTheArea(StickmanController* stickmanController);
    void LeaveFromTheArea(StickmanController* stickmanController);
    // The buy button's click: pays, marks the record bought and opens the area at the end of the
    // frame. Affordability is the button's business.
    void BuyCarArea();
    void OpenCarParkArea();
    void SetMaterialAvailable();
    void SetMaterialUnAvailable();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void CheckCarBought();
    void SetMoneyText();
    void CheckBuy();
    engine::Coroutine WaitForFrame(void (CarParkAreaController::*action)());
    // Eases the "_Color" override to `to` and back to nothing, a second each way.
    void Flash(engine::Color to);
    // Logs each reference the scene left unset; the area works without them, doing less.
    void ReportMissingReferences() const;
    // The level's parking records; bound in Awake.
    std::vector<std::shared_ptr<CarParkObjects>>& Records() const;

    engine::Ref<engine::MeshRenderer> myRenderer;
    // The price the buy label shows, so a steady price is not formatted again every frame.
    std::optional<float> shownPrice_;
    engine::MaterialPropertyBlock materialPropertyBlock;
    engine::Color startColor{};
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Text> buyText;
    engine::AssetRef<GameData> data;
    int32_t usingLevelData = 0;  // the level manager's, taken with the record; 0 while unbound
};

}  // namespace game
