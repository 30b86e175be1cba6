/*
 * Turns control points into cubic segments and measures them, so that a fraction of arc length can
 * be mapped to a segment and its parameter u. Build works in a fixed order: segments first, then
 * the running length at each table step, then an index into that table. Evaluation goes through
 * Locate, which reads the table and the index; a curve without segments answers with its single
 * stored point instead.
 */
#include "engine/path/Spline.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Centripetal knot step between two points; coincident points get a neutral step.
float KnotStep(Vector3 p, Vector3 q, float fallback) {
    // The square root makes the spacing centripetal: points 4 apart give a step of 2, points 9
    // apart a step of 3.
    float d = std::sqrt(Vector3::Distance(p, q));
    return d < 1e-4f ? fallback : d;
}

}  // namespace

void Spline::Build(std::span<const SplinePoint> points, bool linear, bool closed) {
    segments_.clear();
    cumulative_.clear();
    buckets_.clear();
    // Counted before the early returns, so that even emptying the curve tells holders of an old
    // sample that it is stale.
    ++version_;
    pointCount_ = int(points.size());
    if (points.empty())
        return;
    single_ = points[0].position;
    cumulative_.push_back(0);
    if (pointCount_ < 2)
        return;
    MakeSegments(points, linear, closed);
    MeasureSegments();
    IndexDistances();
}

void Spline::MakeSegments(std::span<const SplinePoint> points, bool linear, bool closed) {
    const int n = pointCount_;
    const int count = closed ? n : n - 1;
    // Neighbours past the ends: a closed curve wraps (with n = 4, index -1 becomes 3), an open one
    // mirrors the second point through the end, so ends at x = 0 and 3 give -3.
    auto at = [&](int i) -> Vector3 {
        if (closed)
            return points[size_t((i % n + n) % n)].position;
        if (i < 0)
            return points[0].position * 2.0f - points[1].position;
        if (i >= n)
            return points[size_t(n - 1)].position * 2.0f - points[size_t(n - 2)].position;
        return points[size_t(i)].position;
    };
    segments_.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        Vector3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        Segment s;
        s.n0 = points[size_t(i)].normal;
        s.n1 = points[size_t((i + 1) % n)].normal;
        s.a = p1;
        if (Vector3::Distance(p1, p2) < 1e-6f) {
            // A repeated point: the segment stands still rather than looping out and back.
        } else if (linear) {
            s.b = p2 - p1;
        } else {
            float dt1 = KnotStep(p1, p2, 1.0f);
            // dt1 comes first because it stands in for a neighbouring step of zero length, which
            // would otherwise divide by zero below.
            float dt0 = KnotStep(p0, p1, dt1);
            float dt2 = KnotStep(p2, p3, dt1);
            Vector3 m1 = ((p1 - p0) / dt0 - (p2 - p0) / (dt0 + dt1) + (p2 - p1) / dt1) * dt1;
            Vector3 m2 = ((p2 - p1) / dt1 - (p3 - p1) / (dt1 + dt2) + (p3 - p2) / dt2) * dt1;
            s.b = m1;
            // With these, u = 1 gives a + b + c + d = p2 and the derivative b + 2c + 3d = m2, so
            // adjoining segments meet.
            s.c = p1 * -3.0f + p2 * 3.0f - m1 * 2.0f - m2;
            s.d = p1 * 2.0f - p2 * 2.0f + m1 + m2;
        }
        segments_.push_back(s);
    }
}

// Each table step's length by three-point Gauss-Legendre over the speed |pos'(u)|.
void Spline::MeasureSegments() {
    static constexpr double NODE = 0.7745966692414834, W_END = 5.0 / 9.0, W_MID = 8.0 / 9.0;
    static constexpr double HALF = 0.5 / STEPS;
    cumulative_.reserve(segments_.size() * STEPS + 1);
    double total = 0;
    for (const Segment& s : segments_) {
        auto speed = [&](double u) { return double(s.Derivative(float(u)).Magnitude()); };
        for (int k = 0; k < STEPS; ++k) {
            double mid = (k + 0.5) / STEPS;
            total += HALF * (W_END * speed(mid - HALF * NODE) + W_MID * speed(mid) +
                             W_END * speed(mid + HALF * NODE));
            cumulative_.push_back(total);
        }
    }
}

// Equal stretches of length, one per table step, so that finding a distance is a short scan.
void Spline::IndexDistances() {
    const double total = length();
    if (total <= 0)
        return;
    const int steps = int(cumulative_.size()) - 1;
    buckets_.resize(size_t(steps));
    int k = 0;
    for (int b = 0; b < steps; ++b) {
        double start = total * b / steps;
        // Starts only grow, so k never moves back and one pass fills the whole index.
        while (k + 1 < steps && cumulative_[size_t(k) + 1] <= start)
            ++k;
        buckets_[size_t(b)] = k;
    }
}

// Needs at least one segment: the table then has STEPS + 1 entries or more, and reading entry k +
// 1 stays in range.
void Spline::Locate(double percent, int& segment, float& u) const {
    const int last = int(cumulative_.size()) - 2;  // last table step
    double s = ClampPercent(percent) * length();
    int k = 0;
    if (!buckets_.empty()) {
        // At percent 1 the quotient equals the bucket count, hence the min. On a straight segment
        // of length 48, percent 0.5 gives s = 24 and bucket 12 of 24, and u comes out near 0.5.
        int b = std::min(int(s / length() * double(buckets_.size())), int(buckets_.size()) - 1);
        k = buckets_[size_t(b)];
    }
    while (k < last && cumulative_[size_t(k) + 1] <= s)
        ++k;
    // At the far end of a curve whose last steps have no length, stand on the last step that has.
    while (k > 0 && cumulative_[size_t(k) + 1] == cumulative_[size_t(k)])
        --k;
    double span = cumulative_[size_t(k) + 1] - cumulative_[size_t(k)];
    double within = span > 0 ? std::clamp((s - cumulative_[size_t(k)]) / span, 0.0, 1.0) : 1.0;
    segment = k / STEPS;
    u = float((k % STEPS + within) / STEPS);
}

Vector3 Spline::EvaluatePosition(double percent) const {
    if (segments_.empty())
        return single_;
    int seg;
    float u;
    Locate(percent, seg, u);
    return segments_[size_t(seg)].Position(u);
}

SplineSample Spline::Evaluate(double percent) const {
    SplineSample out;
    out.percent = ClampPercent(percent);
    if (segments_.empty()) {
        out.position = single_;
        return out;
    }
    int seg;
    float u;
    Locate(out.percent, seg, u);
    const Segment& s = segments_[size_t(seg)];
    out.position = s.Position(u);
    Vector3 f = s.Derivative(u);
    // Since a + b + c + d is the segment's end, b + c + d is the chord. If that vanishes too,
    // forward keeps its default.
    if (f.SqrMagnitude() < 1e-12f)
        f = s.b + s.c + s.d;  // a resting point: use the chord
    if (f.SqrMagnitude() > 1e-12f)
        out.forward = f.Normalized();
    Vector3 n = Vector3::Lerp(s.n0, s.n1, u);
    Vector3 right = Vector3::Cross(n, out.forward);
    // A normal parallel to the tangent gives no sideways direction, so an axis well away from the
    // tangent replaces it.
    if (right.SqrMagnitude() < 1e-10f) {
        Vector3 helper = std::abs(out.forward.y) < 0.9f ? Vector3::up() : Vector3::forward();
        right = Vector3::Cross(helper, out.forward);
    }
    out.up = Vector3::Cross(out.forward, right).Normalized();
    return out;
}

double Spline::CalculateLength(double from, double to) const {
    // Never goes across the seam of a closed curve: from 0.9 to 0.1 on a length of 10 is 8, not 2.
    return std::abs(ClampPercent(to) - ClampPercent(from)) * length();
}

double Spline::GetPointPercent(int i) const {
    double len = length();
    if (segments_.empty() || len <= 0)
        return 0;
    i = std::clamp(i, 0, pointCount_ - 1);
    // Segment i starts at table entry i * STEPS; for the last point of an open curve that is the
    // final entry, giving 1.
    return ClampPercent(cumulative_[size_t(i) * STEPS] / len);
}

}  // namespace engine
