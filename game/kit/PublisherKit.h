#pragma once
// The publisher's analytics and advertising kit, kept as a local module: a readiness listener and
// initialization that turns ready on a later frame, and the level notifications, each logged and
// appended as one JSON line to "events.jsonl" in the data folder.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace game {

class PublisherKit final : public engine::WorldService, private engine::FrameSystem {
public:
    static constexpr const char* EVENTS_FILE_NAME = "events.jsonl";

    explicit PublisherKit(engine::World& world);
    ~PublisherKit() override;

    // The kit of the current world.
    static PublisherKit& Current();

    // Fires once, on the first frame after Initialize; listeners whose owner is gone are skipped.
    engine::Event<> OnReady;

    // Starts initialization with the kit's defaults; later calls do nothing.
    void Initialize();
    bool ready() const { return ready_; }

    // `onDone` (may be empty) runs once the notification is recorded.
    void LevelStarted(int64_t level, const std::function<void()>& onDone,
                      const std::string& customData);
    void LevelCompleted(int64_t level, const std::function<void()>& onDone,
                        const std::string& customData);

private:
    void Step() override;
    void Record(const char* event, int64_t level, const std::string& customData);

    engine::World& world_;
    long long initializedInFrame_ = -1;
    bool ready_ = false;
};

}  // namespace game
