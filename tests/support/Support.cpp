/*
 * Gives each test a world with a silent, emptied log, advances it by whole frames and finds
 * captured log lines by a piece of their text.
 */
#include "tests/support/Support.h"

#include "engine/core/Log.h"

namespace testing_support {

WorldHarness::WorldHarness() {
    engine::Log::SetEcho(false);
    // Cleared before the world is made, so lines logged during its construction are kept.
    engine::Log::Clear();
    world_ = std::make_unique<engine::World>();
}

WorldHarness::~WorldHarness() {
    world_.reset();
}

void WorldHarness::StepSeconds(double seconds, double frame) {
    // Rounds to the nearest frame: a quotient of 119.99 gives 120, where plain truncation would
    // give 119.
    int frames = int(seconds / frame + 0.5);
    StepFrames(frames, frame);
}

void WorldHarness::SetScenes(std::vector<std::function<void(engine::Scene&)>> builders) {
    std::vector<engine::SceneSource> list;
    int i = 0;
    for (auto& b : builders)
        list.push_back({"Scene" + std::to_string(i++), [b](engine::Scene& s) {
                            b(s);
                            return true;
                        }});
    world_->scenes().SetBuildList(std::move(list));
}

std::vector<engine::LogLevel> LoggedLevels(std::string_view fragment) {
    std::vector<engine::LogLevel> levels;
    for (const engine::LogLine& line : engine::Log::Lines())
        if (line.text.find(fragment) != std::string::npos)
            levels.push_back(line.level);
    return levels;
}

}  // namespace testing_support
