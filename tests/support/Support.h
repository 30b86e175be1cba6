#pragma once
// Helpers shared by the tests: a fresh world per test with a simulated clock.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace testing_support {

constexpr double kFrame = 1.0 / 60.0;

class WorldHarness {
public:
    WorldHarness();
    ~WorldHarness();
    engine::World& world() { return *world_; }
    void Step(double seconds = kFrame) { world_->Step(seconds); }
    void StepFrames(int n, double seconds = kFrame) {
        for (int i = 0; i < n; ++i)
            world_->Step(seconds);
    }
    // Steps whole frames until `seconds` of frame time have passed.
    void StepSeconds(double seconds, double frame = kFrame);
    // A build list of scenes made by code.
    void SetScenes(std::vector<std::function<void(engine::Scene&)>> builders);

private:
    std::unique_ptr<engine::World> world_;
};

// The levels of the captured log lines that contain `fragment`, oldest first.
std::vector<engine::LogLevel> LoggedLevels(std::string_view fragment);

}  // namespace testing_support
