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

Point Normalized(Point a) {
    double l = Length(a);
    return l > 0 ? a * (1.0 / l) : Point{};
}

Point ClosestOnSegment(Point p, Point a, Point b) {
    Point ab = b - a;
    double len2 = Dot(ab, ab);
    if (len2 <= 0)
        return a;
    double t = std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0);
    return a + ab * t;
}

namespace {
int Side(Point a, Point b, Point p) {
    double c = Cross(b - a, p - a);
    return (c > 0) - (c < 0);
}
}  // namespace

double SegmentSegmentDistance(Point a, Point b, Point c, Point d) {
    int s1 = Side(a, b, c), s2 = Side(a, b, d), s3 = Side(c, d, a), s4 = Side(c, d, b);
    if (s1 * s2 < 0 && s3 * s4 < 0)
        return 0;
    return std::min({Distance(c, ClosestOnSegment(c, a, b)), Distance(d, ClosestOnSegment(d, a, b)),
                     Distance(a, ClosestOnSegment(a, c, d)),
                     Distance(b, ClosestOnSegment(b, c, d))});
}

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
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

}  // namespace engine::nav
