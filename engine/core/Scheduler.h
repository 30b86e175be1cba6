#pragma once
// Suspended routines and delayed calls of components, resumed by the frame loop.
#include <string_view>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
struct Operation;
class FrameClock;

class Scheduler {
public:
    explicit Scheduler(const FrameClock& clock) : clock_(clock) {}
    ~Scheduler();

    void Start(Component& owner, Coroutine routine);
    // Routines stop when their object is deactivated; delayed calls only when it is destroyed.
    void StopRoutines(Component& owner);
    void StopAll(Component& owner);
    void Invoke(Component& owner, const Operation& op, float delay, float rate);
    void CancelInvoke(Component& owner, std::string_view op);  // empty: all of them
    bool IsInvoking(const Component& owner, std::string_view op) const;

    // Frame step 6: routines due this frame, then delayed calls.
    void RunDue();
    // Frame step 9.
    void RunEndOfFrame();

private:
    struct Routine {
        Coroutine::Handle handle;
        Handle owner;
        long long frame;  // suspended in this frame
        double wakeAt;
        WaitKind kind;
    };
    struct Call {
        Handle owner;
        const Operation* op;
        double at;
        float rate;  // below 0: once
        bool cancelled;
    };
    // Resumes a routine and keeps it while it waits on.
    void Continue(Routine r);
    void Park(Routine& r);
    void ResumeBatch();

    const FrameClock& clock_;
    std::vector<Routine> routines_;
    std::vector<Routine> resumed_;
    std::vector<Routine> scratch_;
    std::vector<Call> calls_;
    bool runningCalls_ = false;
};

}  // namespace engine
