#include "engine/path/SplineTracer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/path/Node.h"
#include "engine/path/SplineComputer.h"

namespace engine {

void SplineTracer::SetSpline(SplineComputer* spline) {
    spline_ = spline;
    Rebuild();
}

void SplineTracer::Rebuild() {
    if (SplineComputer* s = spline()) {
        Sample(*s, s->curve(), result_.percent);
        Place();
    }
}

double SplineTracer::Travel(double from, double distance, SplineDirection dir) const {
    SplineComputer* s = spline();
    if (!s)
        return ClampPercent(from);
    return ClipPercent(s->Travel(UnclipPercent(from), distance, dir));
}

void SplineTracer::SetPercent(double percent, bool checkTriggers, bool handleJunctions) {
    if (SplineComputer* s = spline()) {
        MoveTo(*s, s->curve(), UnclipPercent(percent), false, checkTriggers, handleJunctions);
    } else {
        result_.percent = ClampPercent(UnclipPercent(percent));
        sampledSpline_ = nullptr;
    }
}

void SplineTracer::MoveTo(SplineComputer& s, const Spline& curve, double wholePercent, bool motion,
                          bool ends, bool junctions) {
    double from = result_.percent;
    // The same fraction of an unchanged curve gives the same sample. s is live, so a reference
    // with its handle is s: comparing handles spares the table look-up.
    if (!(ClampPercent(wholePercent) == result_.percent && sampledSpline_.handle() == s.handle() &&
          sampledCurve_ == curve.version()))
        Sample(s, curve, wholePercent);
    const double to = result_.percent;
    Place();
    auto stillHere = [&] { return spline() == &s && result_.percent == to; };
    if (motion)
        onMotionApplied.Invoke();
    if (from == to)
        return;  // nothing crossed and no end reached (most moves: parked cars stand still)
    bool here = (junctions || ends) && stillHere();
    if (junctions && here && ReportJunctions(s, from, to))
        here = stillHere();  // only a junction listener can have moved it since
    if (ends && here)
        OnEnds(from, to);
}

void SplineTracer::Sample(SplineComputer& s, const Spline& curve, double wholePercent) {
    result_ = curve.Evaluate(wholePercent);
    sampledSpline_ = &s;
    sampledCurve_ = curve.version();
    sampleStillPlaced_ = false;
}

bool SplineTracer::StillPlaced() {
    if (!placed_.valid)
        return false;
    // The sample first: it is what differs for a tracer on the move.
    if (!sampleStillPlaced_) {
        const SplineSample& last = placed_.sample;
        if (!(last.position == result_.position) || !(last.forward == result_.forward) ||
            !(last.up == result_.up))
            return false;
        sampleStillPlaced_ = true;
    }
    const Transform& t = transform();
    const Transform* parent = t.parent();
    const bool sameParent = parent ? placed_.parent.handle() == parent->gameObject().handle() &&
                                         parent->version() == placed_.parentVersion
                                   : !placed_.hadParent;
    return sameParent && t.localPosition() == placed_.localPosition &&
           t.localRotation() == placed_.localRotation && placed_.direction == direction &&
           placed_.offset == rotationOffset;
}

void SplineTracer::Place() {
    // Placing again with the same sample, facing and offset under an unmoved parent would set
    // what the object already has.
    if (StillPlaced())
        return;
    Vector3 facing = direction == SplineDirection::Forward ? result_.forward : -result_.forward;
    if (!(rotationOffset == offsetEuler_)) {
        offsetEuler_ = rotationOffset;
        offsetRotation_ = Quaternion::Euler(rotationOffset);
    }
    Quaternion rotation = Quaternion::LookRotation(facing, result_.up) * offsetRotation_;
    Transform& t = transform();
    t.SetPositionAndRotation(result_.position, rotation);
    Transform* parent = t.parent();
    placed_ = {true,
               parent != nullptr,
               parent ? &parent->gameObject() : nullptr,
               parent ? parent->version() : 0,
               t.localPosition(),
               t.localRotation(),
               direction,
               rotationOffset,
               result_};
    sampleStillPlaced_ = false;
}

bool SplineTracer::ReportJunctions(const SplineComputer& s, double from, double to) {
    const auto& links = s.nodeLinks();
    if (links.empty())
        return false;  // most paths have no junctions
    // A listener that moves this tracer again while a report runs gets a list of its own.
    std::vector<NodeConnection> nested;
    std::vector<NodeConnection>& list = reporting_ ? nested : passed_;
    list.clear();
    const Spline& curve = s.curve();  // nothing runs until the list is made
    auto add = [&](const SplineComputer::NodeLink& l) {
        if (!l.node || l.point >= s.pointCount())
            return;
        double p = curve.GetPointPercent(l.point);
        bool crossed = to > from ? (p > from && p <= to) : (p >= to && p < from);
        if (crossed)
            list.push_back({l.node, l.connection});
    };
    if (to > from)
        std::for_each(links.begin(), links.end(), add);
    else
        std::for_each(links.rbegin(), links.rend(), add);
    if (list.empty())
        return false;
    bool outer = !reporting_;
    reporting_ = true;
    onNode.Invoke(list);
    if (outer)
        reporting_ = false;
    return true;
}

}  // namespace engine
