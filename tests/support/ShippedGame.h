#pragma once
// A world on the shipped build list with a data folder of its own, for tests that play the levels
// a player meets.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/BuildList.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataFolder.h"
#include "game/GameTypes.h"
#include "tests/support/Support.h"

namespace testing_support {

class ShippedGame {
public:
    // Registers the types, makes a fresh data folder named after `prefix` in the temp folder and
    // gives the harness's world the build list; a failure is reported to the running test.
    void OpenShippedGame(const char* prefix) {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            ADD_FAILURE() << "cannot make a data folder in the temp folder";
            return;
        }
        data = pattern;
        engine::DataFolder::SetOverride(data);
        std::vector<engine::SceneSource> scenes;
        engine::LayerCollisions collisions;
        if (!engine::LoadBuildList("build.json", scenes, &collisions)) {
            ADD_FAILURE() << "the build list does not load";
            return;
        }
        harness.world().scenes().SetBuildList(std::move(scenes));
        harness.world().Service<engine::PhysicsWorld>().SetLayerCollisions(collisions);
    }
    void CloseShippedGame() {
        engine::DataFolder::SetOverride("");
        if (!data.empty())
            std::filesystem::remove_all(data);
    }

    WorldHarness harness;
    std::string data;
};

}  // namespace testing_support
