#pragma once
// A curve through control points, measured by arc length: fraction 0 is the first point, 1 the last
// (or the first again on a closed curve), and equal steps of fraction are equal distances along it.
#include <array>
#include <span>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {

enum class SplineDirection { Forward, Backward };

inline constexpr std::array<const char*, 2> SPLINE_DIRECTION_NAMES = {"Forward", "Backward"};
template <>
struct EnumNames<SplineDirection> {
    static constexpr std::span<const char* const> names{SPLINE_DIRECTION_NAMES};
};

// A fraction kept to 0..1; NaN reads as 0.
inline double ClampPercent(double v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;
}

struct SplinePoint {
    Vector3 position;
    Vector3 normal{0, 1, 0};  // the up direction the curve carries through this point

    template <class V>
    void Fields(V& v) {
        v("position", position);
        v("normal", normal);
    }
};

// A place on a curve: position, unit tangent, unit up at right angles to it, and its fraction.
struct SplineSample {
    Vector3 position;
    Vector3 forward{0, 0, 1};
    Vector3 up{0, 1, 0};
    double percent = 0;
};

class Spline {
public:
    // Makes the curve through `points` and its length table. Smooth curves are centripetal
    // Catmull-Rom (no loops or cusps on uneven spacing); linear ones join the points by straight
    // lines.
    void Build(std::span<const SplinePoint> points, bool linear, bool closed);

    int pointCount() const { return pointCount_; }
    // Moves on with every Build: equal versions of one curve give equal queries.
    unsigned version() const { return version_; }
    double length() const { return cumulative_.empty() ? 0.0 : cumulative_.back(); }

    // Fractions outside 0..1 are clamped.
    SplineSample Evaluate(double percent) const;
    Vector3 EvaluatePosition(double percent) const;
    // The distance along the curve between two fractions, in either order.
    double CalculateLength(double from, double to) const;
    // The fraction reached travelling `distance` from `from`, clamped to 0..1. A negative distance
    // travels the other way.
    // Inline: every follower travels every frame.
    double Travel(double from, double distance, SplineDirection direction) const {
        double len = length();
        from = ClampPercent(from);
        if (len <= 0)
            return from;
        double signedDistance = direction == SplineDirection::Forward ? distance : -distance;
        return ClampPercent(from + signedDistance / len);
    }
    // The fraction of control point i (clamped to the valid indices; 0 when there are no points).
    double GetPointPercent(int i) const;

private:
    // pos(u) = a + b u + c u^2 + d u^3 over u in 0..1; normals blend linearly.
    struct Segment {
        Vector3 a, b, c, d;
        Vector3 n0, n1;
        Vector3 Position(float u) const { return a + (b + (c + d * u) * u) * u; }
        Vector3 Derivative(float u) const { return b + (c * 2.0f + d * (3.0f * u)) * u; }
    };
    static constexpr int STEPS = 24;  // table entries per segment

    void MakeSegments(std::span<const SplinePoint> points, bool linear, bool closed);
    void MeasureSegments();
    void IndexDistances();
    void Locate(double percent, int& segment, float& u) const;

    std::vector<Segment> segments_;
    std::vector<double> cumulative_;  // distance at each table entry, STEPS per segment, plus one
    std::vector<int> buckets_;  // per equal stretch of length: the entry at or before its start
    int pointCount_ = 0;
    unsigned version_ = 0;
    Vector3 single_;  // the place of a one-point curve
};

}  // namespace engine
