#pragma once
// The base of anything that stands on a path: its path, clip range, fraction, orientation and the
// junction and motion events. Followers add motion of their own.
#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/path/Spline.h"
#include "engine/path/SplineComputer.h"

namespace engine {

class Node;

class SplineTracer : public Component {
public:
    // A junction passed during a move: connection `connection` of `node`.
    struct NodeConnection {
        Ref<Node> node;
        int connection = 0;
    };

    // The part of the path the tracer keeps to, as whole-path fractions (read ordered and clamped
    // to 0..1). The tracer's own fractions run 0..1 over this range.
    double clipFrom = 0;
    double clipTo = 1;
    // The way the tracer travels and faces; the object looks along its direction of travel.
    SplineDirection direction = SplineDirection::Forward;
    // Euler degrees applied in the object's own frame after the path orientation.
    Vector3 rotationOffset;

    // Junctions crossed by the last move, in the order they were crossed.
    Event<const std::vector<NodeConnection>&> onNode;
    // After each move the tracer makes by itself.
    Event<> onMotionApplied;

    // Inline, as are the clip bounds: every move asks for both, some of it more than once.
    SplineComputer* spline() const { return spline_.get(); }
    // Puts the tracer on another path, keeping its fraction, and places the object there at once.
    void SetSpline(SplineComputer* spline);
    // Samples the path again at the current fraction and places the object (after the path, the
    // direction or the offset changed).
    void Rebuild();

    // The sample under the tracer; result().percent is the whole-path fraction.
    const SplineSample& result() const { return result_; }
    // The tracer's fraction within its clip range.
    double GetPercent() const { return ClipPercent(result_.percent); }
    // Places the tracer at a fraction of its clip range. Nothing fires unless asked: checkTriggers
    // reports an end reached (followers), handleJunctions the junctions crossed.
    void SetPercent(double percent, bool checkTriggers = false, bool handleJunctions = false);
    // The clip-range fraction reached travelling `distance` from clip-range fraction `from`.
    double Travel(double from, double distance, SplineDirection dir) const;

    // Inline: listeners ask for the fraction on every move.
    double ClipPercent(double wholePercent) const {
        double lo, hi;
        ClipBounds(lo, hi);
        return hi > lo ? ClampPercent((wholePercent - lo) / (hi - lo)) : 0.0;
    }
    double UnclipPercent(double clipPercent) const {
        double lo, hi;
        ClipBounds(lo, hi);
        return lo + ClampPercent(clipPercent) * (hi - lo);
    }

    template <class V>
    void Fields(V& v) {
        v("spline", spline_);
        v("clipFrom", clipFrom);
        v("clipTo", clipTo);
        v("direction", direction);
        v("rotationOffset", rotationOffset);
        v("onNode", onNode);
        v("onMotionApplied", onMotionApplied);
    }

protected:
    void Start() override { Rebuild(); }

    // Moves to a whole-path fraction and places the object; then, as asked, fires motion-applied,
    // the junctions crossed and the ends reached, each only while the tracer is still where the
    // move left it. `s` is spline() and `curve` its curve, as the caller has just read them.
    void MoveTo(SplineComputer& s, const Spline& curve, double wholePercent, bool motion, bool ends,
                bool junctions);
    // A move went from one whole-path fraction to another (not called for a move that stayed);
    // followers report reached ends.
    virtual void OnEnds(double /*from*/, double /*to*/) {}
    void ClipBounds(double& lo, double& hi) const {
        lo = ClampPercent(std::min(clipFrom, clipTo));
        hi = ClampPercent(std::max(clipFrom, clipTo));
    }

private:
    // `curve` is s's curve, already brought up to date.
    void Sample(SplineComputer& s, const Spline& curve, double wholePercent);
    void Place();
    // Whether any junction was crossed, and so reported.
    bool ReportJunctions(const SplineComputer& spline, double from, double to);

    Ref<SplineComputer> spline_;
    SplineSample result_;
    // The curve result_ was sampled on, so that the same fraction of an unchanged curve is not
    // sampled again.
    Ref<SplineComputer> sampledSpline_;
    unsigned sampledCurve_ = 0;
    // What the last placement set and used, so that a tracer standing still (at the end of its
    // path, say) does not move its object again while nothing has changed.
    struct Placement {
        bool valid = false;
        bool hadParent = false;
        Ref<GameObject> parent;
        unsigned parentVersion = 0;  // read just after placing: any change above moves it on
        Vector3 localPosition;
        Quaternion localRotation;
        SplineDirection direction = SplineDirection::Forward;
        Vector3 offset;
        SplineSample sample;
    } placed_;
    // result_ compared equal to placed_.sample since both were last written: a tracer that
    // stands still compares its sample once after each placement, not on every move (NaN never
    // compares equal, so such a sample is compared, and placed, every time as before).
    bool sampleStillPlaced_ = false;
    bool StillPlaced();
    std::vector<NodeConnection> passed_;  // reused: moves do not allocate
    Vector3 offsetEuler_;                 // rotationOffset as last turned into offsetRotation_
    Quaternion offsetRotation_;
    bool reporting_ = false;
};

}  // namespace engine
