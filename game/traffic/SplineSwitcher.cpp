/*
 * Moves a path tracer from one spline to another when it passes a junction with a fitting bridge.
 * The motion and end events record the tracer's latest percent; the junction event picks a bridge,
 * and the switch turns that percent into a distance from the junction and travels the same
 * distance along the new spline. Start adds the listeners and OnDestroy takes them off again.
 */
#include "game/traffic/SplineSwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/path/SplineComputer.h"
#include "engine/path/SplineFollower.h"

namespace game {

using engine::Node;
using engine::SplineDirection;

void SplineSwitcher::Start() {
    _tracer = GetComponent<engine::SplineTracer>();
    if (!_tracer) {
        engine::Log::Error("SplineSwitcher on " + gameObject().path() +
                           " has no path tracer beside it");
        return;
    }
    _tracer->onNode.AddListener(this, &SplineSwitcher::OnJunction);
    _tracer->onMotionApplied.AddListener(this, &SplineSwitcher::OnMotionApplied);
    // Only a follower has the two end events; any other tracer reports its percent through applied
    // motion alone.
    if (auto* follower = dynamic_cast<engine::SplineFollower*>(_tracer.get())) {
        engine::Log::Debug("Subscribing to follower");
        follower->onBeginningReached.AddListener(this, &SplineSwitcher::FollowerOnBeginningReached);
        follower->onEndReached.AddListener(this, &SplineSwitcher::FollowerOnEndReached);
    }
}

void SplineSwitcher::OnDestroy() {
    engine::SplineTracer* tracer = _tracer.get();
    // Empty when Start found no tracer or the tracer is already gone; either way there is nothing
    // to unsubscribe from.
    if (!tracer)
        return;
    tracer->onNode.RemoveListener(this, &SplineSwitcher::OnJunction);
    tracer->onMotionApplied.RemoveListener(this, &SplineSwitcher::OnMotionApplied);
    if (auto* follower = dynamic_cast<engine::SplineFollower*>(tracer)) {
        follower->onBeginningReached.RemoveListener(this,
                                                    &SplineSwitcher::FollowerOnBeginningReached);
        follower->onEndReached.RemoveListener(this, &SplineSwitcher::FollowerOnEndReached);
    }
}

void SplineSwitcher::OnMotionApplied() {
    if (_tracer)
        _lastPercent = _tracer->GetPercent();
}
void SplineSwitcher::FollowerOnBeginningReached(double lastPercent) {
    _lastPercent = lastPercent;
}
void SplineSwitcher::FollowerOnEndReached(double lastPercent) {
    _lastPercent = lastPercent;
}

void SplineSwitcher::OnJunction(const std::vector<engine::SplineTracer::NodeConnection>& passed) {
    if (passed.empty() || !_tracer)
        return;
    // Only the first node of the batch is looked at, so one event causes at most one switch.
    Node* junction = passed.front().node.get();
    if (!junction || !junction->hasSwitch || junction->bridges.empty())
        return;
    const auto& connections = junction->connections();
    int count = int(connections.size());
    for (const Node::Bridge& bridge : junction->bridges) {
        if (!bridge.active || bridge.a == bridge.b)
            continue;
        // A bridge naming a connection the junction lacks can switch nothing.
        if (bridge.a < 0 || bridge.b < 0 || bridge.a >= count || bridge.b >= count)
            continue;
        int current = 0;
        for (int i = 0; i < count; ++i)
            if (connections[size_t(i)].spline.get() == _tracer->spline()) {
                current = i;
                break;
            }
        // A bridge works both ways, each with its own required direction. With a = 0 and b = 1, a
        // tracer on connection 1 moves to connection 0 only while its direction equals
        // bToADirection. On a mismatch the next bridge gets its chance; the first fit ends the
        // search.
        if (current == bridge.a) {
            if (_tracer->direction != bridge.aToBDirection)
                continue;
            SwitchSpline(connections[size_t(bridge.a)], connections[size_t(bridge.b)]);
            return;
        }
        if (current == bridge.b) {
            if (_tracer->direction != bridge.bToADirection)
                continue;
            SwitchSpline(connections[size_t(bridge.b)], connections[size_t(bridge.a)]);
            return;
        }
    }
}

void SplineSwitcher::SwitchSpline(const Node::Connection& from, const Node::Connection& to) {
    engine::SplineComputer* fromPath = from.spline.get();
    engine::SplineComputer* toPath = to.spline.get();
    if (!fromPath || !toPath)
        return;
    // Measured before SetSpline, while the tracer still holds the old spline, because the recorded
    // percent belongs to that one.
    double junctionPoint = fromPath->GetPointPercent(from.pointIndex);
    double distance =
        fromPath->CalculateLength(junctionPoint, _tracer->UnclipPercent(_lastPercent));
    _tracer->SetSpline(toPath);
    _tracer->Rebuild();
    // Converted after the switch and rebuild, so that the junction's percent is clipped by the
    // tracer's state on the new spline.
    double start = _tracer->ClipPercent(toPath->GetPointPercent(to.pointIndex));
    // Paths that meet head-on: the tracer turns round.
    if (engine::Vector3::Dot(fromPath->GetPointDirection(from.pointIndex),
                             toPath->GetPointDirection(to.pointIndex)) < 0)
        _tracer->direction = _tracer->direction == SplineDirection::Forward
                                 ? SplineDirection::Backward
                                 : SplineDirection::Forward;
    // Comes after the possible turn, since Travel needs the final direction. If the old spline
    // gave a distance of 2 units, the tracer lands 2 units from the junction on the new one.
    _tracer->SetPercent(_tracer->Travel(start, distance, _tracer->direction));
}

}  // namespace game
