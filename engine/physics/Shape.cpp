/*
 * Places authored collider shapes in the world and answers two questions about them: whether two
 * overlap, and where a ray first enters one. WorldShape::Place reduces the parameters and a world
 * matrix to a centre, unit axes and extents, and Overlap and RayCast read only that placed shape,
 * branching on its kind. A capsule is handled as a core segment thickened by its radius, so its
 * tests come down to distances from that segment. Overlaps compare squared distances with squared
 * radii and count touching as overlap.
 */
#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Transform.h"

namespace engine {
namespace {

constexpr float EPS = 1e-6f;

Vector3 Abs(Vector3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}
Vector3 Axis(int i) {
    return i == 0 ? Vector3::right() : (i == 1 ? Vector3::up() : Vector3::forward());
}

struct Segment {
    Vector3 a, b;
};
// A capsule no taller than its own diameter has a zero axisHalf, so both ends fall on the centre
// and the segment code must cope with zero length.
Segment CoreOf(const WorldShape& s) {
    return {s.center - s.axisHalf, s.center + s.axisHalf};
}

// Projects p onto the line and clamps to the ends. For a = (0,0,0), b = (4,0,0) and p = (6,1,0), t
// is 24 / 16 = 1.5, clamped to 1, which gives b.
Vector3 ClosestOnSegment(Vector3 p, Segment s) {
    Vector3 ab = s.b - s.a;
    float len2 = ab.SqrMagnitude();
    // Keeps the division below away from a zero length.
    if (len2 < EPS)
        return s.a;
    float t = Mathf::Clamp01(Vector3::Dot(p - s.a, ab) / len2);
    return s.a + ab * t;
}

// Finds the closest pair s1.a + d1 * s and s2.a + d2 * t with s and t in 0..1: s is solved on the
// endless lines and clamped, t follows from s, and s is solved again if t had to be clamped.
float SqDistSegmentSegment(Segment s1, Segment s2) {
    Vector3 d1 = s1.b - s1.a, d2 = s2.b - s2.a, r = s1.a - s2.a;
    float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    if (a <= EPS && e <= EPS)
        return r.SqrMagnitude();
    if (a <= EPS) {
        t = Mathf::Clamp01(f / e);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= EPS) {
            s = Mathf::Clamp01(-c / a);
        } else {
            float b = Vector3::Dot(d1, d2), denom = a * e - b * b;
            // Parallel segments have a denom near 0 and no single best s, so 0 is taken and the
            // clamping of t corrects it. For (0,0,0)-(2,0,0) and (3,1,0)-(5,1,0), s = 0 gives t =
            // -1.5; t becomes 0, s becomes 1, and the squared distance is 2.
            s = denom > EPS ? Mathf::Clamp01((b * f - c * e) / denom) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = Mathf::Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    return ((s1.a + d1 * s) - (s2.a + d2 * t)).SqrMagnitude();
}

struct Box {
    Vector3 c;
    Vector3 u[3];
    float e[3];
    explicit Box(const WorldShape& s)
        : c(s.center),
          u{s.axes[0], s.axes[1], s.axes[2]},
          e{s.halfExtents.x, s.halfExtents.y, s.halfExtents.z} {}
    // Adds up how far p lies beyond the faces on each box axis; a point inside gives 0. With half
    // extents of 1, the local point (3, 0.5, -2) exceeds by 2, nothing and 1, so the result is 5.
    float SqDist(Vector3 p) const {
        Vector3 d = p - c;
        float sq = 0;
        for (int i = 0; i < 3; ++i) {
            float x = Vector3::Dot(d, u[i]);
            float excess = std::abs(x) - e[i];
            if (excess > 0)
                sq += excess * excess;
        }
        return sq;
    }
};

// Whether b's centre, at `t` along a's axes, lies in box a (half extents `e`). Then no axis can
// separate the boxes: every projected distance is at most a's own reach there, and the EPS that
// pads each axis term is well above the rounding of the sums, so the full test would say they
// touch too. That margin is relative to the extents, hence the floor on them.
bool CenterInside(const float t[3], const float e[3]) {
    constexpr float FLOOR = 1e-30f;
    return std::abs(t[0]) <= e[0] && std::abs(t[1]) <= e[1] && std::abs(t[2]) <= e[2] &&
           e[0] + e[1] > FLOOR && e[1] + e[2] > FLOOR && e[2] + e[0] > FLOOR;
}

// Separating axes: the three face normals of each box, then the nine edge pairs. Written out in
// full so every index is a constant; the arithmetic is the same term for term in the same order.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    const Vector3* u = a.axes;
    const float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
    const float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
    Vector3 d = b.center - a.center;
    // The offset between the centres in a's frame; R below holds b's axes in the same frame, so
    // all further work is done there.
    const float t[3] = {Vector3::Dot(d, u[0]), Vector3::Dot(d, u[1]), Vector3::Dot(d, u[2])};
    if (CenterInside(t, ea))
        return true;
    float R[3][3], absR[3][3];
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i)
#pragma GCC unroll 3
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(u[i], b.axes[j]);
            absR[i][j] = std::abs(R[i][j]) + EPS;  // keeps near-parallel edge axes from vanishing
        }
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
        // b's reach along a's face normal i: each half extent weighted by how far its axis leans
        // that way.
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb)
            return false;
    }
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        // The same test along b's normals, for which the offset is first projected onto b's axis
        // j.
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + eb[j])
            return false;
    }
    // For each axis index, the other two in cyclic order.
    constexpr int NEXT[3] = {1, 2, 0}, AFTER[3] = {2, 0, 1};
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
        const int i1 = NEXT[i], i2 = AFTER[i];
#pragma GCC unroll 3
        for (int j = 0; j < 3; ++j) {
            const int j1 = NEXT[j], j2 = AFTER[j];
            // The axis is the cross product of a's axis i and b's axis j. It is perpendicular to
            // both, so only the other two extents of each box add to its reach. It isn't
            // normalized, which is harmless because both sides of the comparison scale with its
            // length.
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb)
                return false;
        }
    }
    return true;
}

// The squared distance from the box is convex along the segment, so a golden-section search finds
// its minimum.
bool BoxCapsule(const Box& box, Segment s, float r) {
    float r2 = r * r;
    auto f = [&](float t) { return box.SqDist(s.a + (s.b - s.a) * t); };
    // The search below probes only inner points and may close in on an end without reaching it, so
    // the ends are tried first.
    if (f(0) <= r2 || f(1) <= r2)
        return true;
    // With this ratio one of the two old probes falls exactly where the shortened interval needs
    // one, so each round evaluates f only once.
    constexpr float G = 0.6180339887f;
    float lo = 0, hi = 1;
    float m1 = hi - G * (hi - lo), m2 = lo + G * (hi - lo);
    float f1 = f(m1), f2 = f(m2);
    // Only a yes or no is needed, so the search stops at the first probe within the radius. Forty
    // rounds shrink the interval to about 4e-9 of the segment.
    for (int i = 0; i < 40 && f1 > r2 && f2 > r2; ++i) {
        if (f1 < f2) {
            hi = m2;
            m2 = m1;
            f2 = f1;
            m1 = hi - G * (hi - lo);
            f1 = f(m1);
        } else {
            lo = m1;
            m1 = m2;
            f1 = f2;
            m2 = lo + G * (hi - lo);
            f2 = f(m2);
        }
    }
    return f1 <= r2 || f2 <= r2;
}

// Distance to the first crossing of a sphere the ray starts outside of; negative for none.
float RaySphere(Vector3 o, Vector3 d, Vector3 c, float r) {
    Vector3 m = o - c;
    float b = Vector3::Dot(m, d), cc = m.SqrMagnitude() - r * r;
    // Outside the sphere and heading away from its centre.
    if (b > 0 && cc > 0)
        return -1;
    // The quadratic has no leading coefficient because d is a unit vector. From 5 away, aimed at
    // the centre of a sphere of radius 2: b = -5, cc = 21, disc = 4, and the distance is 5 - 2 =
    // 3.
    float disc = b * b - cc;
    if (disc < 0)
        return -1;
    return std::max(0.0f, -b - std::sqrt(disc));
}

// Clips the ray against the three pairs of parallel faces; it is in the box from the latest entry
// to the earliest exit. With half extents of 1 and a ray from (-3,0,0) along +x, the x faces give
// 2 and 4, so it hits at 2 with normal (-1,0,0).
bool RayBox(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance, ShapeHit& hit) {
    Box box(s);
    Vector3 rel = origin - box.c;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        float o = Vector3::Dot(rel, box.u[i]), d = Vector3::Dot(dir, box.u[i]);
        // Parallel to this pair of faces: the ray is between them for its whole length or not at
        // all, and dividing by d would be meaningless.
        if (std::abs(d) < 1e-12f) {
            if (std::abs(o) > box.e[i])
                return false;
            continue;
        }
        float t0 = (-box.e[i] - o) / d, t1 = (box.e[i] - o) / d;
        float sign = -1;  // entering through the face on the minus side
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        // The last pair to be entered supplies the normal; on an exact tie, at an edge, the lower
        // axis keeps it.
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit)
            return false;
    }
    // A negative entry means that the ray starts inside the box or beyond it. No axis is set when
    // the direction is zero along all three.
    if (enterAxis < 0 || tEnter < 0 || tEnter > maxDistance)
        return false;
    hit.distance = tEnter;
    hit.normal = box.u[enterAxis] * enterSign;
    return true;
}

bool RaySphereShape(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance,
                    ShapeHit& hit) {
    // Must come before RaySphere, which would report a start inside the ball as a hit at distance
    // 0.
    if ((origin - s.center).SqrMagnitude() < s.radius * s.radius)
        return false;
    float t = RaySphere(origin, dir, s.center, s.radius);
    if (t < 0 || t > maxDistance)
        return false;
    hit.distance = t;
    hit.normal = (origin + dir * t - s.center).Normalized();
    return true;
}

// Takes the nearest hit among the spheres at both core ends and the cylinder between them. The
// inside test covers the whole capsule first, so a start within one piece can't count as entering
// another.
bool RayCapsule(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance,
                ShapeHit& hit) {
    Segment core = CoreOf(s);
    float r = s.radius;
    if ((origin - ClosestOnSegment(origin, core)).SqrMagnitude() < r * r)
        return false;
    float best = std::numeric_limits<float>::infinity();
    for (Vector3 end : {core.a, core.b})
        if (float t = RaySphere(origin, dir, end, r); t >= 0)
            best = std::min(best, t);
    // The cylinder between the caps.
    Vector3 ba = core.b - core.a, oa = origin - core.a;
    float baba = ba.SqrMagnitude(), bard = Vector3::Dot(ba, dir), baoa = Vector3::Dot(ba, oa);
    float a = baba - bard * bard;
    // Without a core length there is no cylinder, and a ray along the core can enter only through
    // a cap.
    if (baba > EPS && a > EPS) {
        // The quadratic for an endless cylinder, multiplied through by baba so that ba needs no
        // normalizing. For a core (0,0,0)-(0,2,0), r = 1 and a ray from (-3,1,0) along +x: a = 4,
        // b = -12, c = 32, h = 16, so t = 2.
        float b = baba * Vector3::Dot(dir, oa) - baoa * bard;
        float c = baba * oa.SqrMagnitude() - baoa * baoa - r * r * baba;
        float h = b * b - a * c;
        if (h >= 0) {
            float t = (-b - std::sqrt(h)) / a;
            // The hit's place along the core, scaled so that the ends are 0 and baba; beyond them
            // the surface belongs to the caps.
            float y = baoa + t * bard;
            if (t >= 0 && y > 0 && y < baba)
                best = std::min(best, t);
        }
    }
    if (best > maxDistance)
        return false;
    hit.distance = best;
    Vector3 p = origin + dir * best;
    // Measured from the nearest core point, one formula gives the normal for both the side and the
    // caps.
    hit.normal = (p - ClosestOnSegment(p, core)).Normalized();
    return true;
}

}  // namespace

WorldShape WorldShape::Place(const ShapeParams& p, const Transform& t) {
    const Matrix4& m = t.localToWorldMatrix();
    WorldShape s;
    s.kind = p.kind;
    s.center = m.MultiplyPoint(p.center);
    float scale[3];
    for (int i = 0; i < 3; ++i) {
        Vector3 column{m.m[i * 4], m.m[i * 4 + 1], m.m[i * 4 + 2]};
        scale[i] = column.Magnitude();
        // An axis scaled to nothing has no direction left, so a fixed unit axis stands in and
        // avoids a division by zero.
        s.axes[i] = scale[i] > 0 ? column / scale[i] : Axis(i);
    }
    switch (p.kind) {
        case ShapeKind::Box:
            s.halfExtents = Vector3::Scale(Abs(p.size), {scale[0], scale[1], scale[2]}) * 0.5f;
            break;
        case ShapeKind::Sphere:
            s.radius = std::abs(p.radius) * std::max({scale[0], scale[1], scale[2]});
            break;
        case ShapeKind::Capsule: {
            // Relies on CapsuleAxis listing X, Y, Z in index order; for Y the two axes across are
            // 2 and 0.
            int a = int(p.axis);
            s.radius = std::abs(p.radius) * std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
            // The height includes the caps, so the radius comes off each half: height 2 and radius
            // 0.5 leave 0.5. A height below the diameter gives 0, a sphere.
            float half = std::max(0.0f, std::abs(p.height) * scale[a] * 0.5f - s.radius);
            s.axisHalf = s.axes[a] * half;
            break;
        }
    }
    return s;
}

Aabb WorldShape::Bounds() const {
    switch (kind) {
        case ShapeKind::Box:
            // A rotated box reaches along a world axis by the sum of its three axes' absolute
            // parts; a unit-half-extent box turned 45 degrees about z reaches about 1.414 in x and
            // y.
            return Aabb::Around(center, Abs(axes[0] * halfExtents.x) +
                                            Abs(axes[1] * halfExtents.y) +
                                            Abs(axes[2] * halfExtents.z));
        case ShapeKind::Sphere:
            return Aabb::Around(center, {radius, radius, radius});
        case ShapeKind::Capsule:
            return Aabb::Around(center, Abs(axisHalf) + Vector3{radius, radius, radius});
    }
    return {};
}

bool Overlap(const WorldShape& a0, const WorldShape& b0) {
    const WorldShape* a = &a0;
    const WorldShape* b = &b0;
    // Orders the pair by the enum's order, Box, Sphere, Capsule, so the cases below need only
    // handle a b of the same or a later kind. Reordering ShapeKind would break this.
    if (a->kind > b->kind)
        std::swap(a, b);
    switch (a->kind) {
        case ShapeKind::Box: {
            if (b->kind == ShapeKind::Box)
                return BoxBox(*a, *b);
            Box box(*a);
            if (b->kind == ShapeKind::Sphere)
                return box.SqDist(b->center) <= b->radius * b->radius;
            return BoxCapsule(box, CoreOf(*b), b->radius);
        }
        case ShapeKind::Sphere: {
            float r = a->radius + b->radius;
            Vector3 on =
                b->kind == ShapeKind::Sphere ? b->center : ClosestOnSegment(a->center, CoreOf(*b));
            return (a->center - on).SqrMagnitude() <= r * r;
        }
        case ShapeKind::Capsule: {
            float r = a->radius + b->radius;
            return SqDistSegmentSegment(CoreOf(*a), CoreOf(*b)) <= r * r;
        }
    }
    return false;
}

// `hit` is written only when the result is true.
bool RayCast(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDistance, ShapeHit& hit) {
    switch (s.kind) {
        case ShapeKind::Box:
            return RayBox(s, origin, dir, maxDistance, hit);
        case ShapeKind::Sphere:
            return RaySphereShape(s, origin, dir, maxDistance, hit);
        case ShapeKind::Capsule:
            return RayCapsule(s, origin, dir, maxDistance, hit);
    }
    return false;
}

}  // namespace engine
