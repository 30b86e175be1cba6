/*
 * Tracks the kit's readiness and records level notifications. Initialize only notes the current
 * frame; Step, run by the world every frame, later turns the kit ready and raises OnReady. Level
 * notifications do not wait for readiness: each is logged and written before its callback runs.
 */
#include "game/kit/PublisherKit.h"

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"

namespace game {

PublisherKit::PublisherKit(engine::World& world) : world_(world) {
    // Early in the frame, so a listener's scene request is taken at the start of the next one.
    world_.AddFrameSystem(engine::FramePhase::Physics, this);
}

PublisherKit::~PublisherKit() {
    world_.RemoveFrameSystem(engine::FramePhase::Physics, this);
}

PublisherKit& PublisherKit::Current() {
    return engine::World::Current().Service<PublisherKit>();
}

void PublisherKit::Initialize() {
    // A negative frame means not started, so a second call cannot move the starting frame.
    if (initializedInFrame_ >= 0)
        return;
    initializedInFrame_ = world_.clock().frameCount();
    engine::Log::Info("[PublisherKit] initializing");
}

void PublisherKit::Step() {
    // Initialized in frame 5, the kit turns ready in frame 6 at the earliest, which leaves the
    // rest of frame 5 for adding listeners.
    if (ready_ || initializedInFrame_ < 0 || world_.clock().frameCount() <= initializedInFrame_)
        return;
    // Set before the event, so listeners see ready() as true and it cannot fire again.
    ready_ = true;
    engine::Log::Info("[PublisherKit] ready");
    OnReady.Invoke();
}

void PublisherKit::LevelStarted(int64_t level, const std::function<void()>& onDone,
                                const std::string& customData) {
    Record("LevelStarted", level, customData);
    if (onDone)
        onDone();
}

void PublisherKit::LevelCompleted(int64_t level, const std::function<void()>& onDone,
                                  const std::string& customData) {
    Record("LevelCompleted", level, customData);
    if (onDone)
        onDone();
}

void PublisherKit::Record(const char* event, int64_t level, const std::string& customData) {
    engine::Log::Info(std::string("[PublisherKit] ") + event + " " + std::to_string(level));
    engine::Json line = engine::Json::object();
    line["event"] = event;
    line["level"] = level;
    line["customData"] = customData;
    // Without a usable path the event is only logged, and the caller's onDone still runs.
    std::optional<std::string> path = engine::DataFolder::Join(EVENTS_FILE_NAME);
    if (!path)
        return;
    // A few lines per level: rewriting the file keeps each append atomic.
    std::string text = engine::FileSystem::ReadFile(*path).value_or("");
    text += engine::DumpJson(line);
    text += '\n';
    if (!engine::FileSystem::WriteFileAtomic(*path, text))
        engine::Log::Warning("[PublisherKit] cannot append to " + *path);
}

}  // namespace game
