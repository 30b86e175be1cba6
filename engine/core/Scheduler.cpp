/*
 * Keeps the coroutines and delayed calls that components have set going, and runs them when they
 * fall due. Entries name their owner by handle and look it up again at each use, as the owner may
 * be destroyed between frames. RunDue and RunEndOfFrame sort the suspended routines into resumed_
 * or back into routines_, and ResumeBatch then hands the chosen ones to Continue, which parks or
 * destroys them. A component's timers_ counts its routines and uncancelled calls together.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Rethrows to sort the exception by type. Returning normally takes the coroutine to its final
// suspend point, so Continue sees it as done.
void Coroutine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("a routine failed: ") + e.what());
    } catch (...) {
        Log::Error("a routine failed");
    }
}

Scheduler::~Scheduler() {
    // Routines stopped since the last step are still listed, with no handle.
    for (Routine& r : routines_)
        if (r.handle)
            r.handle.destroy();
    // ResumeBatch clears an entry here before Continue can put the handle back in routines_, so no
    // frame is destroyed twice.
    for (Routine& r : resumed_)
        if (r.handle)
            r.handle.destroy();
}

void Scheduler::Park(Routine& r) {
    const auto& p = r.handle.promise();
    r.kind = p.kind;
    r.frame = clock_.frameCount();
    // At game time 10.5, a wait of 2 game seconds gives 12.5. The other kinds never read wakeAt.
    r.wakeAt = p.kind == WaitKind::GameSeconds   ? clock_.timeAsDouble() + p.seconds
               : p.kind == WaitKind::RealSeconds ? clock_.realtimeSinceStartup() + p.seconds
                                                 : 0;
}

void Scheduler::Continue(Routine r) {
    r.handle.resume();
    // Looked up only after the resume, since the routine may have destroyed its owner.
    auto* owner = static_cast<Component*>(ObjectTable::Get(r.owner));
    // Ended, or its owner was destroyed or deactivated while it ran.
    if (r.handle.done() || !owner || !owner->gameObject().activeInHierarchy()) {
        r.handle.destroy();
        if (owner)
            --owner->timers_;
        return;
    }
    Park(r);
    routines_.push_back(r);
}

void Scheduler::Start(Component& owner, Coroutine routine) {
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Error("a routine cannot start on an inactive object: " + owner.gameObject().name());
        return;
    }
    // Release hands the coroutine frame over to the scheduler, which must destroy it from here on.
    Routine r{routine.Release(), owner.handle(), 0, 0, WaitKind::NextFrame};
    if (!r.handle)
        return;
    // Counted before the first run, because Continue lowers the count if the routine ends at once.
    ++owner.timers_;
    Continue(r);  // runs up to its first wait at once
}

void Scheduler::StopRoutines(Component& owner) {
    if (owner.timers_ == 0)
        return;
    Handle h = owner.handle();
    auto stop = [&](std::vector<Routine>& list) {
        for (Routine& r : list)
            if (r.owner == h && r.handle) {
                r.handle.destroy();
                // Cleared, not erased, since ResumeBatch may be walking this list by index. The
                // next sorting pass drops the entry.
                r.handle = {};
                --owner.timers_;
            }
    };
    stop(routines_);
    stop(resumed_);
}

void Scheduler::StopAll(Component& owner) {
    StopRoutines(owner);
    CancelInvoke(owner, {});
}

void Scheduler::Invoke(Component& owner, const Operation& op, float delay, float rate) {
    // A negative delay counts as 0. Only the address of op is kept, so the Operation must outlive
    // the call.
    calls_.push_back(
        {owner.handle(), &op, clock_.timeAsDouble() + std::max(0.0f, delay), rate, false});
    ++owner.timers_;
}

void Scheduler::CancelInvoke(Component& owner, std::string_view op) {
    Handle h = owner.handle();
    for (Call& c : calls_)
        if (!c.cancelled && c.owner == h && (op.empty() || c.op->name == op)) {
            // Only marked, so that indexes in RunDue's loop stay good when an operation cancels
            // calls.
            c.cancelled = true;
            --owner.timers_;
        }
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view op) const {
    for (const Call& c : calls_)
        if (!c.cancelled && c.owner == owner.handle() && (op.empty() || c.op->name == op))
            return true;
    return false;
}

void Scheduler::RunDue() {
    long long frame = clock_.frameCount();
    double now = clock_.timeAsDouble(), real = clock_.realtimeSinceStartup();
    // A routine never resumes in the frame in which it waited; ones started now wait for the next.
    scratch_.swap(routines_);
    routines_.clear();
    resumed_.clear();
    for (Routine& r : scratch_) {
        if (!r.handle)
            continue;
        bool due = false;
        if (r.frame < frame) {
            switch (r.kind) {
                case WaitKind::NextFrame:
                    due = true;
                    break;
                case WaitKind::GameSeconds:
                    due = now >= r.wakeAt;
                    break;
                case WaitKind::RealSeconds:
                    due = real >= r.wakeAt;
                    break;
                // Left in routines_ for RunEndOfFrame to pick up.
                case WaitKind::EndOfFrame:
                    due = false;
                    break;
            }
        }
        (due ? resumed_ : routines_).push_back(r);
    }
    scratch_.clear();
    ResumeBatch();

    // Delayed calls, at most once per call per frame.
    size_t count = calls_.size();
    // The count is taken beforehand, so calls added by an operation wait for the next frame.
    for (size_t i = 0; i < count; ++i) {
        // A copy, as the operation may add calls and move the vector's storage.
        Call c = calls_[i];
        if (c.cancelled || now < c.at)
            continue;
        auto* owner = static_cast<Component*>(ObjectTable::Get(c.owner));
        if (!owner) {
            calls_[i].cancelled = true;
            continue;
        }
        if (c.rate >= 0) {
            // Counted from the planned time, not from now, so lateness does not add up: a call due
            // at 10 with rate 0.5 that runs at 10.02 is next due at 10.5.
            calls_[i].at = c.at + std::max(c.rate, 1e-4f);
        } else {
            // Settled before the operation runs, so a cancel from inside it does not lower timers_
            // twice.
            calls_[i].cancelled = true;
            --owner->timers_;
        }
        // On an inactive owner the turn is used up without running.
        if (owner->gameObject().activeInHierarchy())
            c.op->invoke(*owner, {});
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

void Scheduler::RunEndOfFrame() {
    scratch_.swap(routines_);
    routines_.clear();
    resumed_.clear();
    // A routine that waits for the end of frame again during this batch lands in routines_, so it
    // resumes next frame.
    for (Routine& r : scratch_)
        if (r.handle)
            (r.kind == WaitKind::EndOfFrame ? resumed_ : routines_).push_back(r);
    scratch_.clear();
    ResumeBatch();
}

void Scheduler::ResumeBatch() {
    // A routine stopped by an earlier one of this batch has a null handle by then.
    for (size_t i = 0; i < resumed_.size(); ++i) {
        Routine r = resumed_[i];
        if (!r.handle)
            continue;
        // Hides the running routine from StopRoutines, which would otherwise destroy a frame while
        // it executes.
        resumed_[i].handle = {};
        if (!ObjectTable::Get(r.owner)) {
            r.handle.destroy();
            continue;
        }
        Continue(r);
    }
    resumed_.clear();
}

}  // namespace engine
