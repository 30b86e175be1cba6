/*
 * Creates, steps, restarts and ends tweens that callers hold by handle. A handle names a slot and
 * a serial, and the slot knows where the record sits, so records can move while handles keep
 * working. Step runs the records in order and closes the gaps left by dead ones. While busy_ is
 * above zero new records wait in incoming_, and AdmitIncoming moves them over once it is back at
 * zero. Killing marks a record dead; its slot is freed when a later pass drops the record.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
TweenSystem::TweenSystem(World& world) : world_(world) {
    world_.AddFrameSystem(FramePhase::Tweens, this);
}

TweenSystem::~TweenSystem() {
    world_.RemoveFrameSystem(FramePhase::Tweens, this);
}

double TweenSystem::Now(bool realTime) const {
    const FrameClock& c = world_.clock();
    return realTime ? c.realtimeSinceStartup() : c.timeAsDouble();
}

uint32_t TweenSystem::NewSlot() {
    if (!freeSlots_.empty()) {
        uint32_t s = freeSlots_.back();
        freeSlots_.pop_back();
        return s;
    }
    auto s = uint32_t(slots_.size());
    // Slots grow by one, so a new block is due exactly at multiples of BLOCK: slot 256 is the
    // first to need blocks_[1].
    if (s % BLOCK == 0)
        blocks_.push_back(std::make_unique<TweenCalls[]>(BLOCK));
    slots_.emplace_back();
    return s;
}

void TweenSystem::FreeSlot(uint32_t slot) {
    CallsAt(slot).Reset();
    // A zero serial makes Record refuse old handles at once, before the slot is used again.
    slots_[slot].serial = 0;
    freeSlots_.push_back(slot);
}

Tween TweenSystem::Create(TweenKind kind, const GameObject* object, float duration,
                          const TweenValue& to) {
    uint32_t slot = NewSlot();
    Slot& s = slots_[slot];
    // Zero marks a free slot, so the counter skips it when it wraps.
    if (++lastSerial_ == 0)
        ++lastSerial_;
    s.serial = lastSerial_;
    TweenRecord r;
    r.kind = kind;
    r.slot = slot;
    r.frame = uint32_t(world_.clock().frameCount());
    r.startsAt = Now(false);
    // A zero, negative or non-finite duration leaves perSecond at its default instead of dividing
    // by it.
    if (std::isfinite(duration) && duration > 0)
        r.perSecond = 1.0 / double(duration);
    r.to = to;
    if (object)
        r.object = r.target = object->handle();
    Append(slot, r);
    return Tween(slot, s.serial, world_.number());
}

void TweenSystem::Append(uint32_t slot, const TweenRecord& r) {
    Slot& s = slots_[slot];
    s.incoming = busy_ > 0;
    auto& list = s.incoming ? incoming_ : records_;
    s.index = uint32_t(list.size());
    list.push_back(r);
}

bool TweenSystem::Restart(Tween t, const TweenValue& to, const TweenValue& from) {
    TweenRecord* old = Record(t);
    if (!old)
        return false;
    // Copied before the marks below, so the new record starts out live and not moved.
    TweenRecord r = *old;
    // The old place stays, dead, until the next compaction; it must not free the slot.
    old->dead = true;
    old->moved = true;
    r.frame = uint32_t(world_.clock().frameCount());
    // The delay runs again: restarted at 10 with a delay of 1, the tween starts at 11.
    r.startsAt = Now(r.realTime) + double(r.delay);
    r.loopsDone = 0;
    r.started = false;
    r.from = from;
    r.to = to;
    Append(t.slot(), r);
    return true;
}

void TweenSystem::SetRealTime(TweenRecord& r, bool realTime) {
    if (r.realTime == realTime)
        return;
    // Keeps the elapsed time across clocks. Started at 10 and now at 12 on the old clock, it has
    // run 2; if the new clock reads 50, it now started at 48.
    r.startsAt = Now(realTime) - (Now(r.realTime) - r.startsAt);
    r.realTime = realTime;
}

size_t TweenSystem::activeCount() const {
    auto live = [](const TweenRecord& r) { return !r.dead; };
    return size_t(std::count_if(records_.begin(), records_.end(), live) +
                  std::count_if(incoming_.begin(), incoming_.end(), live));
}

void TweenSystem::Step() {
    ++busy_;
    auto frame = uint32_t(world_.clock().frameCount());
    // Indexed by realTime, false then true. Read once, so every tween of a step sees the same
    // time.
    const double now[2] = {Now(false), Now(true)};
    // Steps and compacts in one pass, keeping creation order. records_ does not grow in here, so
    // references into it survive the callbacks.
    size_t kept = 0;
    for (size_t i = 0; i < records_.size(); ++i) {
        TweenRecord& r = records_[i];
        if (!r.dead && r.frame != frame)
            StepTween(r, now[r.realTime], CallsAt(r.slot));
        // Tested after stepping, because a callback may have killed or restarted the tween just
        // now.
        if (r.dead) {
            // A moved record's slot already belongs to its newer copy.
            if (!r.moved)
                FreeSlot(r.slot);
            continue;
        }
        if (kept != i) {
            records_[kept] = r;
            // The slot must follow its record: with the second of three dead, the third moves from
            // index 2 to 1.
            slots_[r.slot].index = uint32_t(kept);
        }
        ++kept;
    }
    records_.resize(kept);
    --busy_;
    AdmitIncoming();
}

void TweenSystem::AdmitIncoming() {
    if (busy_ > 0)
        return;
    for (const TweenRecord& r : incoming_) {
        if (r.dead) {
            if (!r.moved)
                FreeSlot(r.slot);
            continue;
        }
        // The index is read before push_back, so it is the place the record is about to take. The
        // serial stays, which keeps handles good.
        slots_[r.slot] = {slots_[r.slot].serial, uint32_t(records_.size()), false};
        records_.push_back(r);
    }
    incoming_.clear();
}

void TweenSystem::Kill(Tween t, bool complete) {
    if (TweenRecord* r = Record(t))
        Finish(*r, complete);
}

int TweenSystem::Kill(Handle target, bool complete) {
    if (!target)
        return 0;
    // Held over the whole loop, so AdmitIncoming inside Finish does nothing and the indexes below
    // stay true.
    ++busy_;
    int killed = 0;
    // By index: completion callbacks may add tweens (to incoming_) while this runs.
    size_t stepped = records_.size(), added = incoming_.size();
    for (size_t i = 0; i < stepped + added; ++i) {
        TweenRecord& r = i < stepped ? records_[i] : incoming_[i - stepped];
        if (r.dead || r.target != target)
            continue;
        ++killed;
        Finish(r, complete);
    }
    --busy_;
    AdmitIncoming();
    return killed;
}

void TweenSystem::Finish(TweenRecord& stored, bool complete) {
    stored.dead = true;  // first, so that callbacks that kill it again do nothing
    // Endless tweens have no end to jump to.
    if (!complete || stored.loops < 0)
        return;
    // A copy: the callbacks may add tweens and so move incoming_.
    TweenRecord r = stored;
    // Raised here too, since a kill by handle may arrive with nothing else busy.
    ++busy_;
    CompleteTween(r, CallsAt(r.slot));
    --busy_;
    AdmitIncoming();
}

}  // namespace engine
