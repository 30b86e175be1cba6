/*
 * Plays by queuing pointer input, one decision at a time. BeforeFrame counts down a pause, then
 * Decide refreshes the list of active areas when due and tries a purchase first and a guard
 * second. Both turn a target into a screen point through the Reach functions and queue a press and
 * release there, so a target that cannot be reached is passed over. The per-level counters start
 * again when the scene's build index changes, and they limit upgrades to the number of areas
 * bought.
 */
#include "tools/autoplay/AutoPlayer.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "game/guards/UnitSelections.h"
#include "game/hud/UIManager.h"
#include "game/levels/GameManager.h"
#include "game/parking/CarParkAreaController.h"
#include "tools/autoplay/ScreenPoints.h"

namespace autoplay {
namespace {

bool Pressable(const engine::Button* button) {
    return button && button->interactable && button->isActiveAndEnabled();
}

// An area the player can send a guard to: bought, no guard on it or walking there, no car on it.
bool Open(const game::CarParkAreaController& area) {
    // An active buyArea means the area is still for sale; an area without a buyArea object counts
    // as bought.
    return area.isActiveAndEnabled() && area.isEmpty &&
           !(area.buyArea && area.buyArea->activeSelf());
}

// Looks at direct children only and returns the first active one with the tag, or null.
const engine::GameObject* TapVolume(const game::CarParkAreaController& area) {
    for (int i = 0; i < area.transform().childCount(); ++i) {
        const engine::GameObject& child = area.transform().GetChild(i)->gameObject();
        if (child.CompareTag("CarParkAreaColl") && child.activeInHierarchy())
            return &child;
    }
    return nullptr;
}

}  // namespace

bool AutoPlayer::BeforeFrame() {
    engine::Scene* scene = world_.scenes().activeScene();
    const int index = scene ? scene->buildIndex() : -1;
    // sceneSeen_ starts at -1, so the first scene with a build index also counts as a change.
    if (index != sceneSeen_) {
        sceneSeen_ = index;
        upgradesThisLevel_ = areasThisLevel_ = decisions_ = 0;
        wait_ = DECISION_FRAMES;  // let the new scene settle
    }
    if (wait_ > 0) {
        --wait_;
        return true;
    }
    // The pause follows only a decision that queued something. After a tap the next 15 frames
    // count down and the 16th decides; after a fruitless decision the next frame tries again.
    if (Decide())
        wait_ = DECISION_FRAMES;
    return true;
}

bool AutoPlayer::Decide() {
    game::GameManager* level = game::GameManager::Instance();
    if (!level || !level->gameData)
        return false;
    // Areas open for sale one by one; looking them up again now and then sees the new ones.
    if (decisions_++ % REFRESH_DECISIONS == 0) {
        // The counter is 0 in a new level and after an area purchase, so the next decision always
        // gets here. The costly search over the world runs only if the hierarchy version has
        // moved; otherwise the stored set is just filtered again by activity.
        if (allAreasAt_ != engine::Transform::hierarchyVersion()) {
            allAreasAt_ = engine::Transform::hierarchyVersion();
            found_.clear();
            world_.FindObjectsOfType(found_, true);
            allAreas_.assign(found_.begin(), found_.end());
        }
        areas_.clear();
        for (const engine::Ref<game::CarParkAreaController>& ref : allAreas_)
            if (game::CarParkAreaController* area = ref.get();
                area && area->gameObject().activeInHierarchy())
                areas_.push_back(area);
    }
    // The short circuit keeps it to one tap per decision: a guard is sent only if nothing was
    // bought.
    return BuySomething() || GuardAnArea();
}

void AutoPlayer::TapAt(engine::Vector2 point) {
    world_.input().Queue({engine::PointerAction::Press, point});
    world_.input().Queue({engine::PointerAction::Release, point});
}

bool AutoPlayer::Click(const engine::Button* button) {
    if (!button)
        return false;
    const Reach reach = ReachButton(*button);
    if (!reach.point)
        return false;  // off the screen, hidden or covered: a player cannot press it
    TapAt(*reach.point);
    ++stats_.clicks;
    return true;
}

bool AutoPlayer::BuySomething() {
    game::GameManager* level = game::GameManager::Instance();
    // The next level comes before areas and upgrades. If its button cannot be reached, the search
    // for something to buy goes on.
    if (level->nextLevelArea && level->nextLevelArea->activeInHierarchy() &&
        Click(level->nextLevelAreaButton.get()))
        return true;
    for (const engine::Ref<game::CarParkAreaController>& ref : areas_)
        if (game::CarParkAreaController* area = ref.get();
            area && area->buyArea && area->buyArea->activeInHierarchy())
            if (Click(area->buyArea->GetComponentInChildren<engine::Button>())) {
                ++areasThisLevel_;
                decisions_ = 0;  // the next area goes on sale: look again
                return true;
            }
    game::UIManager* hud = game::UIManager::Instance();
    // One upgrade per area bought: with 2 areas and 1 upgrade this goes on, with 2 and 2 it stops.
    if (!hud || upgradesThisLevel_ >= areasThisLevel_)
        return false;
    const std::array<engine::Button*, 3> buttons = hud->UpgradeButtons();
    // Checked before the panel is opened, so it is not opened when no upgrade could be pressed.
    if (std::none_of(buttons.begin(), buttons.end(), Pressable))
        return false;
    // Opening the panel uses up this decision and is not counted as an upgrade; a later decision
    // presses the upgrade button.
    if (!hud->upgradePanelOpen())  // later levels start with the panel closed
        return Click(hud->OpenPanelButton());
    for (engine::Button* button : buttons)
        if (Click(button)) {
            ++upgradesThisLevel_;
            return true;
        }
    return false;
}

bool AutoPlayer::GuardAnArea() {
    game::UnitSelections* registry = game::UnitSelections::Instance();
    if (!registry || registry->unitListEmpty.empty())
        return false;  // nobody at home: pulling a busy guard gains nothing
    for (const engine::Ref<game::CarParkAreaController>& ref : areas_) {
        game::CarParkAreaController* area = ref.get();
        if (!area || !Open(*area))
            continue;
        const engine::GameObject* volume = TapVolume(*area);
        const auto* box = volume ? volume->GetComponent<engine::BoxCollider>() : nullptr;
        if (!box || !box->enabled())
            continue;  // the guide has locked it
        // An area that is out of reach does not end the search; the next one in the list is tried.
        if (const Reach reach = ReachObject(*volume); reach.point) {
            TapAt(*reach.point);
            ++stats_.taps;
            return true;
        }
    }
    return false;
}

}  // namespace autoplay
