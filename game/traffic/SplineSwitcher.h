#pragma once
// Moves the path tracer beside it onto another path when it passes a junction whose switch settings
// ask for it, keeping the distance it had gone past the junction point.
#include <vector>

#include "engine/core/Component.h"
#include "engine/path/Node.h"
#include "engine/path/SplineTracer.h"

namespace game {

class SplineSwitcher : public engine::Component {
public:
    void OnJunction(const std::vector<engine::SplineTracer::NodeConnection>& passed);
    void OnMotionApplied();
    void FollowerOnBeginningReached(double lastPercent);
    void FollowerOnEndReached(double lastPercent);

    template <class V>
    void Fields(V&) {}

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SwitchSpline(const engine::Node::Connection& from, const engine::Node::Connection& to);

    engine::Ref<engine::SplineTracer> _tracer;
    double _lastPercent = 0;
};

}  // namespace game
