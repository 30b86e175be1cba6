#pragma once
// A path in the scene: authored control points and the curve through them, queried in world space.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/path/Spline.h"

namespace engine {

class Node;

enum class SplineSpace { World, Local };

inline constexpr std::array<const char*, 2> SPLINE_SPACE_NAMES = {"World", "Local"};
template <>
struct EnumNames<SplineSpace> {
    static constexpr std::span<const char* const> names{SPLINE_SPACE_NAMES};
};

class SplineComputer : public Component {
public:
    // A junction on this path: connection `connection` of `node` names control point `point`.
    struct NodeLink {
        int point;
        Ref<Node> node;
        int connection;
    };

    // Points are local to this object (they move with it) or in world space.
    SplineSpace space() const { return space_; }
    bool linear() const { return linear_; }
    bool closed() const { return closed_; }
    const std::vector<SplinePoint>& points() const { return points_; }
    int pointCount() const { return int(points_.size()); }
    void SetSpace(SplineSpace space);
    void SetLinear(bool linear);
    void SetClosed(bool closed);
    void SetPoints(std::vector<SplinePoint> points);
    void SetPointPosition(int i, Vector3 position);

    // Queries in world space; fractions are by arc length (see Spline).
    SplineSample Evaluate(double percent) const { return curve().Evaluate(percent); }
    Vector3 EvaluatePosition(double percent) const { return curve().EvaluatePosition(percent); }
    double CalculateLength(double from = 0, double to = 1) const {
        return curve().CalculateLength(from, to);
    }
    double Travel(double from, double distance,
                  SplineDirection direction = SplineDirection::Forward) const {
        return curve().Travel(from, distance, direction);
    }
    double GetPointPercent(int i) const { return curve().GetPointPercent(i); }
    // The curve's forward direction at control point i.
    Vector3 GetPointDirection(int i) const { return Evaluate(GetPointPercent(i)).forward; }

    // A counter that changes whenever the curve is rebuilt (its points, flags or, for local
    // points, its transform changed): equal counts give equal queries.
    unsigned curveVersion() const { return curve().version(); }
    // The world-space curve, rebuilt first when the points, flags or (for local points) the
    // transform changed. Every query asks, and a move asks several things in a row: the check
    // stays inline, and such callers hold the curve rather than ask again.
    const Spline& curve() const {
        if (dirty_ || (space_ == SplineSpace::Local && transform().version() != builtVersion_))
            BuildCurve();
        return curve_;
    }

    // Junctions on this path in control point order; nodes keep this list while they are enabled.
    const std::vector<NodeLink>& nodeLinks() const { return nodeLinks_; }
    void AddNodeLink(int point, Node* node, int connection);
    void RemoveNodeLinks(const Node* node);

    template <class V>
    void Fields(V& v) {
        v("points", points_);
        v("space", space_);
        v("linear", linear_);
        v("closed", closed_);
    }

protected:
    void Awake() override { dirty_ = true; }

private:
    void BuildCurve() const;

    std::vector<SplinePoint> points_;
    SplineSpace space_ = SplineSpace::Local;
    bool linear_ = false;
    bool closed_ = false;
    std::vector<NodeLink> nodeLinks_;

    mutable Spline curve_;
    mutable bool dirty_ = true;
    mutable unsigned builtVersion_ = 0;
    mutable std::vector<SplinePoint> scratch_;
};

}  // namespace engine
