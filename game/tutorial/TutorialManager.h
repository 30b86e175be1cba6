#pragma once
// The first-play guide: a pointing hand on the HUD sends the player to area 1, and once the money
// covers area 3, to area 3's buy button; buying area 3 ends the guide and opens the upgrade panel.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetRef.h"
#include "game/framework/Singleton.h"
#include "game/state/GameData.h"

namespace game {

class CarParkAreaController;

class TutorialManager : public Singleton<TutorialManager> {
public:
    static constexpr float GLIDE_SECONDS = 1;
    static constexpr float PULSE_SECONDS = 0.5f;
    static constexpr float PULSE_SCALE = 1.1f;
    static constexpr float HIDDEN_SCALE = 1.5f;  // the hand's scale once it has been hidden

    engine::Event<> OnFirstCarAreaChoose;  // a guard was sent while the guide runs
    bool isShowingCarAreaBuy = false;
    bool isShowingClickArea = false;

    void ShowBuyCarArea();

    template <class V>
    void Fields(V& v) {
        v("handImage", handImage);
    }
    static void Operations(auto& r) { r("ShowBuyCarArea", &TutorialManager::ShowBuyCarArea); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void ShowClickToArea(CarParkAreaController* carParkArea);
    void DisableTutorial();
    void OpenUpgradePanel();
    // Glides the hand to a screen point and pulses it there.
    void PointHandAt(engine::Vector3 worldPoint);
    CarParkAreaController* Area(int id) const;
    // The first box collider on the area or beneath it: its tap and trigger volume.
    static void SetAreaCollider(CarParkAreaController* area, bool on);

    engine::Ref<engine::GameObject> handImage;
    std::vector<engine::Ref<CarParkAreaController>> carParkAreas;
    engine::AssetRef<GameData> data;
};

}  // namespace game
