#pragma once
// Owns and steps every tween of a world (frame step 7). Records sit in one dense array in creation
// order, so later tweens write last; their callables sit in fixed blocks that never move. Slots,
// records and blocks are reused, so a warm pool creates and ends tweens without allocating.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

class TweenSystem final : public WorldService, public FrameSystem {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;

    // The current world's system (made on first use), or null when no world is current.
    static TweenSystem* Current() {
        World* w = World::CurrentOrNull();
        return w ? &w->Service<TweenSystem>() : nullptr;
    }

    void Step() override;

    // A new tween on `object` (none for values and calls), to be filled in through Record.
    Tween Create(TweenKind kind, const GameObject* object, float duration, const TweenValue& to);
    // The record and callables of a live tween, or null once it ended.
    TweenRecord* Record(Tween t) {
        if (t.serial() == 0 || t.world() != world_.number() || t.slot() >= slots_.size() ||
            slots_[t.slot()].serial != t.serial())
            return nullptr;
        TweenRecord* r = Locate(t.slot());
        return r->dead ? nullptr : r;
    }
    TweenCalls& Calls(Tween t) { return CallsAt(t.slot()); }
    // Moves a tween from the game clock to real time or back, keeping the time it has run.
    void SetRealTime(TweenRecord& r, bool realTime);

    // Runs a live tween again from its start toward `to` (`from` as Create's callers fill it in),
    // as a tween made now with its options and callables would: first stepped next frame, after
    // every tween made before now. False, and nothing done, once it has ended.
    bool Restart(Tween t, const TweenValue& to, const TweenValue& from);

    void Kill(Tween t, bool complete);
    // Kills the tweens that were running on `target` when the call began; returns how many.
    int Kill(Handle target, bool complete);

    size_t activeCount() const;

private:
    static constexpr uint32_t BLOCK = 256;
    struct Slot {
        uint32_t serial = 0;  // 0: free
        uint32_t index = 0;   // into records_, or into incoming_
        bool incoming = false;
    };

    TweenCalls& CallsAt(uint32_t slot) { return blocks_[slot / BLOCK][slot % BLOCK]; }
    TweenRecord* Locate(uint32_t slot) {
        const Slot& s = slots_[slot];
        return &(s.incoming ? incoming_ : records_)[s.index];
    }
    double Now(bool realTime) const;
    uint32_t NewSlot();
    void FreeSlot(uint32_t slot);
    // Puts a record of live slot `slot` last in the order (with the incoming ones while busy).
    void Append(uint32_t slot, const TweenRecord& r);
    void Finish(TweenRecord& stored, bool complete);
    // Moves tweens created while busy into the stepped array.
    void AdmitIncoming();

    World& world_;
    std::vector<TweenRecord> records_;
    std::vector<TweenRecord> incoming_;  // created while records_ must not move
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    uint32_t lastSerial_ = 0;
    std::vector<std::unique_ptr<TweenCalls[]>> blocks_;
    int busy_ = 0;  // inside a step or a kill: user code may be running on records_
};

}  // namespace engine
