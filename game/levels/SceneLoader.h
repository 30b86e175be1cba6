#pragma once
// The boot scene's loader: starts the publisher's kit, waits until it is ready, then loads the game
// record and opens the level scene the record names.
#include "engine/core/Component.h"
#include "engine/data/AssetRef.h"
#include "game/state/GameData.h"

namespace game {

class SceneLoader : public engine::Component {
public:
    engine::AssetRef<GameData> gameData;

    template <class V>
    void Fields(V& v) {
        v("gameData", gameData);
    }

    // The kit's readiness listener: loads the record and opens scene CurrentLevel, or scene 1 when
    // CurrentLevel names no level scene (above the last or below 1).
    void OnMorvaneReady();

protected:
    void Awake() override;
};

}  // namespace game
