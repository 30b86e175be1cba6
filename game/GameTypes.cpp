/*
 * Enters the game's component classes into the engine's type registry, each under a text name. The
 * registry is the one that the interface types are entered into, so both sets share one space of
 * names. The text is separate from the C++ name: most entries use the same word for both, but
 * LevelDataComponent goes in as LevelData. Since the class is a template argument, each header is
 * included above to give the full type.
 */
#include "game/GameTypes.h"

#include "engine/core/Reflection.h"
#include "game/decor/HoverAnimation.h"
#include "game/decor/RotationAnimation.h"
#include "game/framework/AudioManager.h"
#include "game/framework/PoolObject.h"
#include "game/framework/PoolingSystem.h"
#include "game/guards/SelectableUnit.h"
#include "game/guards/StickmanAnimationController.h"
#include "game/guards/StickmanController.h"
#include "game/guards/StickmanManager.h"
#include "game/guards/UnitClick.h"
#include "game/guards/UnitSelections.h"
#include "game/guards/UpgradeManager.h"
#include "game/hud/UICollectMoneyEffect.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIUtilities.h"
#include "game/levels/GameManager.h"
#include "game/levels/InputManager.h"
#include "game/levels/LevelDataComponent.h"
#include "game/levels/SceneLoader.h"
#include "game/levels/SettingsManager.h"
#include "game/parking/CarParkAreaController.h"
#include "game/traffic/BarrierController.h"
#include "game/traffic/CarController.h"
#include "game/traffic/CarEmojiManager.h"
#include "game/traffic/CarManager.h"
#include "game/traffic/SplineSwitcher.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

// Has to run before any scene that names these types is loaded. A new component needs both its
// include and a line here.
void RegisterGameTypes() {
    // The string is the authored name. Renaming a class in C++ should leave its string alone, or
    // scenes written with the old name no longer match.
    engine::TypeRegistry::Register<PoolingSystem>("PoolingSystem");
    engine::TypeRegistry::Register<PoolObject>("PoolObject");
    engine::TypeRegistry::Register<AudioManager>("AudioManager");
    engine::TypeRegistry::Register<GameManager>("GameManager");
    engine::TypeRegistry::Register<InputManager>("InputManager");
    // The scene component keeps its authored name; the record of that name is game::LevelData.
    engine::TypeRegistry::Register<LevelDataComponent>("LevelData");
    // Names here need to stay distinct from the engine's own, such as Button, Toggle or Text.
    engine::TypeRegistry::Register<SceneLoader>("SceneLoader");
    engine::TypeRegistry::Register<SettingsManager>("SettingsManager");
    engine::TypeRegistry::Register<HoverAnimation>("HoverAnimation");
    engine::TypeRegistry::Register<RotationAnimation>("RotationAnimation");
    engine::TypeRegistry::Register<SplineSwitcher>("SplineSwitcher");
    engine::TypeRegistry::Register<CarManager>("CarManager");
    engine::TypeRegistry::Register<CarParkAreaController>("CarParkAreaController");
    engine::TypeRegistry::Register<UnitSelections>("UnitSelections");
    engine::TypeRegistry::Register<SelectableUnit>("SelectableUnit");
    engine::TypeRegistry::Register<UnitClick>("UnitClick");
    engine::TypeRegistry::Register<StickmanController>("StickmanController");
    engine::TypeRegistry::Register<StickmanAnimationController>("StickmanAnimationController");
    engine::TypeRegistry::Register<UpgradeManager>("UpgradeManager");
    engine::TypeRegistry::Register<UIManager>("UIManager");
    engine::TypeRegistry::Register<UIUtilities>("UIUtilities");
    engine::TypeRegistry::Register<CarController>("CarController");
    engine::TypeRegistry::Register<CarEmojiManager>("CarEmojiManager");
    engine::TypeRegistry::Register<BarrierController>("BarrierController");
    engine::TypeRegistry::Register<UICollectMoneyEffect>("UICollectMoneyEffect");
    engine::TypeRegistry::Register<TutorialManager>("TutorialManager");
    // The three Stickman components are separate entries; registering one does not bring in the
    // others.
    engine::TypeRegistry::Register<StickmanManager>("StickmanManager");
}

}  // namespace game
