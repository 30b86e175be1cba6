#pragma once
// The payout: the HUD's money object flies from the screen point of the payout to the money icon,
// and the amount joins the money total 0.3 s (real time) after the flight starts.
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"

namespace game {

class UIManager;

class UICollectMoneyEffect : public engine::Component {
public:
    static constexpr float FLIGHT_SECONDS = 0.65f;
    static constexpr float COUNT_DELAY = 0.3f;  // real time

    // Pays `money` out at the world position `pos`.
    void Collect(engine::Vector3 pos, float money);

    template <class V>
    void Fields(V&) {}

protected:
    void Start() override;

private:
    engine::Coroutine CountMoney(float amount);
    // The world position on the HUD layer that shows over `worldPosition`.
    engine::Vector3 WorldToUISpace(const UIManager& layer, engine::Vector3 worldPosition) const;
    void Fly(engine::Vector3 pos);

    engine::Ref<UIManager> manager;
    float moneyReward = 200;
};

}  // namespace game
