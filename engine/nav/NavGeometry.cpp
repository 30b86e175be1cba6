/*
 * Plane geometry on points, segments and rings: lengths, nearest points, a clearance test between
 * segments, signed area and point containment. The segment test builds on ClosestOnSegment, while
 * the ring functions treat the last point as joined to the first.
 */
#include "engine/nav/NavGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine::nav {

double Length(Point a) {
    return std::sqrt(Dot(a, a));
}

double Distance(Point a, Point b) {
    return Length(a - b);
}

// A zero vector stays zero instead of dividing by zero.
Point Normalized(Point a) {
    double l = Length(a);
    return l > 0 ? a * (1.0 / l) : Point{};
}

Point ClosestOnSegment(Point p, Point a, Point b) {
    Point ab = b - a;
    double len2 = Dot(ab, ab);
    if (len2 <= 0)
        return a;
    // Clamping keeps the result on the segment: for a (0,0), b (10,0) and p (13,4), t is 130 /
    // 100, cut to 1, which gives b.
    double t = std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0);
    return a + ab * t;
}

namespace {
double SquaredDistanceToSegment(Point p, Point a, Point b) {
    Point d = p - ClosestOnSegment(p, a, b);
    return Dot(d, d);
}
}  // namespace

bool SegmentsCloserThan(Point a, Point b, Point c, Point d, double r) {
    // Signed distances of c and d from the line ab, scaled by |ab|: both beyond r on one side
    // settles most pairs cheaply.
    Point ab = b - a;
    double reach = r * Length(ab);
    double sc = Cross(ab, c - a), sd = Cross(ab, d - a);
    if ((sc > reach && sd > reach) || (sc < -reach && sd < -reach))
        return false;
    Point cd = d - c;
    double sa = Cross(cd, a - c), sb = Cross(cd, b - c);
    // Strict signs leave touching and collinear segments to the distance tests below.
    if (((sc > 0 && sd < 0) || (sc < 0 && sd > 0)) && ((sa > 0 && sb < 0) || (sa < 0 && sb > 0)))
        return true;  // they cross
    double r2 = r * r;
    // Segments that don't cross are nearest at an endpoint of one of them, so four tests are
    // enough. Exactly r apart does not count as closer.
    return SquaredDistanceToSegment(c, a, b) < r2 || SquaredDistanceToSegment(d, a, b) < r2 ||
           SquaredDistanceToSegment(a, c, d) < r2 || SquaredDistanceToSegment(b, c, d) < r2;
}

// Twice the area, with a sign that depends on the winding. An empty ring gives 0.
double SignedArea2(const std::vector<Point>& ring) {
    double area = 0;
    for (size_t i = 0, n = ring.size(); i < n; ++i)
        area += Cross(ring[i], ring[(i + 1) % n]);
    return area;
}

bool InsideRing(Point p, const std::vector<Point>& ring) {
    bool inside = false;
    for (size_t i = 0, n = ring.size(), j = n - 1; i < n; j = i++) {
        Point a = ring[i], b = ring[j];
        // Counts the edges crossed by a ray towards +x; an odd number means inside. The uneven
        // comparison counts a shared vertex once and skips horizontal edges, so the division never
        // meets zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

}  // namespace engine::nav
