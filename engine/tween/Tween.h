#pragma once
// A handle to a running tween and the options a tween takes. The handle is a slot and a serial
// number: it stays safe to use after its tween ended (every call then does nothing).
#include <cstdint>
#include <span>

#include "engine/core/Fields.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SmallFunction.h"

namespace engine {

class Object;

// What a looping tween does after each loop.
enum class LoopType : uint8_t {
    Restart,      // jumps back to the start value
    Yoyo,         // plays backwards, then forwards again
    Incremental,  // starts the next loop where this one ended
};

// How a rotation tween reaches its target angles.
enum class RotateMode : uint8_t {
    Fast,           // the shortest way to the target rotation
    FastBeyond360,  // the full difference of the Euler angles, even past 360 degrees
    WorldAxisAdd,   // the angles are added about the world axes
    LocalAxisAdd,   // the angles are added about the object's own axes
};

enum class Axis : uint8_t { X, Y, Z };

// A look-at turn limited to a turn about one world axis.
enum class AxisConstraint : uint8_t { None, X, Y, Z };

inline constexpr const char* LOOP_TYPE_NAMES[] = {"Restart", "Yoyo", "Incremental"};
inline constexpr const char* ROTATE_MODE_NAMES[] = {"Fast", "FastBeyond360", "WorldAxisAdd",
                                                    "LocalAxisAdd"};
template <>
struct EnumNames<LoopType> {
    static constexpr std::span<const char* const> names{LOOP_TYPE_NAMES};
};
template <>
struct EnumNames<RotateMode> {
    static constexpr std::span<const char* const> names{ROTATE_MODE_NAMES};
};

using TweenCallback = SmallFunction<void()>;

class Tween {
public:
    Tween() = default;

    // Options; set them in the chain that creates the tween (start values are taken when the delay
    // ends, so delay, relative and clock still count until then).
    Tween SetEase(Ease ease) const;
    Tween SetDelay(float seconds) const;
    // `loops` plays in all (-1: endless); the delay comes once, before the first.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // Rounds positions, scales and values to whole units.
    Tween SetSnapping(bool snap = true) const;
    // Real time ignores the time scale; game time is the default.
    Tween SetUpdate(bool realTime) const;
    // The end value is added to the value at the start.
    Tween SetRelative(bool relative = true) const;
    // The object by which Tweens::Kill finds this tween; the tween also stops when it is destroyed.
    Tween SetTarget(const Object& target) const;
    // After every step that set the value, the last one included. A callback may create and kill
    // tweens (its own too) but must not replace itself.
    Tween OnUpdate(TweenCallback callback) const;
    Tween OnComplete(TweenCallback callback) const;

    // Stops the tween; `complete` first jumps to the end value and fires OnComplete.
    void Kill(bool complete = false) const;
    // Not yet completed or killed.
    bool IsActive() const;

    uint32_t slot() const { return slot_; }
    uint32_t serial() const { return serial_; }
    uint32_t world() const { return world_; }
    explicit operator bool() const { return IsActive(); }

private:
    friend class TweenSystem;
    Tween(uint32_t slot, uint32_t serial, uint32_t world)
        : slot_(slot), serial_(serial), world_(world) {}

    uint32_t slot_ = 0;
    uint32_t serial_ = 0;  // 0 is no tween
    uint32_t world_ = 0;   // the world's number: a tween of another world reads as ended
};

}  // namespace engine
