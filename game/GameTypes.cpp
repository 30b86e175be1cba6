#include "game/GameTypes.h"

#include "engine/core/Reflection.h"
#include "game/levels/GameManager.h"
#include "game/levels/InputManager.h"
#include "game/levels/LevelDataComponent.h"
#include "game/levels/SceneLoader.h"
#include "game/traffic/SplineSwitcher.h"

namespace game {

void RegisterGameTypes() {
    engine::TypeRegistry::Register<GameManager>("GameManager");
    engine::TypeRegistry::Register<InputManager>("InputManager");
    // The scene component keeps its authored name; the record of that name is game::LevelData.
    engine::TypeRegistry::Register<LevelDataComponent>("LevelData");
    engine::TypeRegistry::Register<SceneLoader>("SceneLoader");
    engine::TypeRegistry::Register<SplineSwitcher>("SplineSwitcher");
}

}  // namespace game
