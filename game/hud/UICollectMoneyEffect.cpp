/*
 * Pays money out in two independent halves: a flight of the HUD's money object, which is only for
 * show, and a delayed coroutine that adds the amount to the record. When the HUD or one of its
 * flight objects is missing, the flight is skipped and the money still counts.
 */
#include "game/hud/UICollectMoneyEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/hud/UIManager.h"
#include "game/levels/GameManager.h"
#include "game/levels/SettingsManager.h"
#include "game/state/RecordRepair.h"

namespace game {

void UICollectMoneyEffect::Start() {
    manager = engine::FindObjectOfType<UIManager>();
    if (!manager)
        engine::Log::Error(LogPrefix() +
                           "manager: no UIManager in the scene; payouts count without a flight");
}

void UICollectMoneyEffect::Collect(engine::Vector3 pos, float money) {
    moneyReward = money;
    Fly(pos);
    // The coroutine keeps its own copy of the amount. If 200 is paid and 50 follows 0.1 s later,
    // moneyReward is overwritten but both 200 and 50 are added.
    StartCoroutine(CountMoney(moneyReward));
    SettingsManager::VibrateOnPayout();
}

void UICollectMoneyEffect::Fly(engine::Vector3 pos) {
    const UIManager* layer = manager.get();
    if (!layer || !layer->transforms.moneyParent || !layer->transforms.moneyIconPos)
        return;
    engine::Transform& money = layer->transforms.moneyParent->transform();
    engine::Transform& icon = layer->transforms.moneyIconPos->transform();
    // One money object: a flight still under way would drag it back onto its own track and hide
    // it when it lands. Its amount is counted apart, so cutting it short loses nothing.
    engine::Tweens::Kill(money);
    // A finished flight leaves the object at zero scale, so it has to be restored before the next
    // one can be seen.
    money.SetLocalScale(engine::Vector3::one());
    money.gameObject().SetActive(true);
    money.SetPosition(WorldToUISpace(*layer, pos));
    money.SetParent(&icon, true);
    engine::Tweens::Move(money, icon.position(), FLIGHT_SECONDS)
        .SetEase(engine::Ease::InCirc)
        .OnComplete([&money] { money.SetLocalScale(engine::Vector3::zero()); });
}

engine::Coroutine UICollectMoneyEffect::CountMoney(float amount) {
    co_await engine::WaitForSecondsRealtime{COUNT_DELAY};
    // Looked up after the wait, because the level manager may have gone in the meantime; then
    // nothing is added.
    GameManager* level = GameManager::Instance();
    if (level && level->gameData)
        level->gameData->dataFloatAndInts.totalMoney =
            RecordBounds::ClampMoney(level->gameData->dataFloatAndInts.totalMoney + amount);
}

// Goes from world to screen, then to a point in the canvas rectangle, then back to world space on
// the canvas plane, hence the z of 0. If any step cannot be done, the position is returned
// unchanged.
engine::Vector3 UICollectMoneyEffect::WorldToUISpace(const UIManager& layer,
                                                     engine::Vector3 worldPosition) const {
    const engine::Camera* camera = engine::Camera::main();
    auto* canvas = layer.GetComponentInParent<engine::Canvas>();
    auto* rect = canvas ? canvas->GetComponent<engine::RectTransform>() : nullptr;
    if (!camera || !rect)
        return worldPosition;
    const engine::Vector3 s = camera->WorldToScreenPoint(worldPosition);
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *rect, {s.x, s.y}, canvas->eventCamera(), local))
        return worldPosition;
    return rect->transform().TransformPoint({local.x, local.y, 0});
}

}  // namespace game
