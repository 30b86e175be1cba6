#pragma once
// Plane geometry for navigation, in double precision on the ground plane (world x, z).
#include <vector>

namespace engine::nav {

struct Point {
    double x = 0, y = 0;  // y is world z
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    Point operator*(double s) const { return {x * s, y * s}; }
};

inline double Dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}
inline double Cross(Point a, Point b) {
    return a.x * b.y - a.y * b.x;
}
double Length(Point a);
double Distance(Point a, Point b);
Point Normalized(Point a);
// Left normal of a direction: the free side of an edge when free space lies to its left.
inline Point LeftNormal(Point d) {
    return {-d.y, d.x};
}

Point ClosestOnSegment(Point p, Point a, Point b);
// The segments ab and cd come closer than `r` to each other.
bool SegmentsCloserThan(Point a, Point b, Point c, Point d, double r);
// Twice the signed area: positive when the ring runs counter-clockwise (x right, y up).
double SignedArea2(const std::vector<Point>& ring);
// Even-odd test; points on the boundary may go either way.
bool InsideRing(Point p, const std::vector<Point>& ring);

}  // namespace engine::nav
