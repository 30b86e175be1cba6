#pragma once
// A tracer that moves its object along its path every frame, at a speed in world units per second.
#include "engine/path/SplineTracer.h"

namespace engine {

class SplineFollower : public SplineTracer {
public:
    bool follow = true;
    float followSpeed = 1;  // along the path; a negative speed travels against `direction`

    // Once per arrival at an end of the clip range, with the follower's fraction (1 or 0).
    Event<double> onEndReached;
    Event<double> onBeginningReached;

    double startPosition() const { return startPosition_; }
    // Places the follower at this fraction at once, firing nothing; Start places it there again.
    void SetStartPosition(double percent);

    template <class V>
    void Fields(V& v) {
        SplineTracer::Fields(v);
        v("follow", follow);
        v("followSpeed", followSpeed);
        v("startPosition", startPosition_);
        v("onEndReached", onEndReached);
        v("onBeginningReached", onBeginningReached);
    }

protected:
    void Start() override { SetPercent(startPosition_); }
    void Update() override;
    void OnEnds(double from, double to) override;

private:
    double startPosition_ = 0;
};

}  // namespace engine
