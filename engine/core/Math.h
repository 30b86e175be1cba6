/*
 * Provides the value types for positions, rotations, colours, rays and transforms, with the cheap
 * operations inline and the rest declared. Quaternions turn vectors, and Matrix4::TRS uses that to
 * bake translation, rotation and scale into one matrix, which MultiplyPoint then applies. In
 * products of quaternions and of matrices the right-hand operand acts first. The rotation code
 * expects unit quaternions and does not check for them.
 */
#pragma once
// Vectors, quaternions and matrices. Left-handed, +Y up, +Z forward; Euler angles in degrees,
// applied about Z, then X, then Y.
#include <cmath>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The lower bound is tested first, so lo wins when v is below it, even with reversed bounds. NaN
// fails both comparisons and comes back as NaN.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
// t is held to [0, 1]: Lerp(10, 20, 1.5) gives 20, where LerpUnclamped gives 25.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Wraps t into [0, length).
inline float Repeat(float t, float length) {
    // floor, unlike truncation, brings negative t up into range: for t = -30 and length 360,
    // floor(-0.083) is -1, so the result is 330. length must be positive.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Shortest signed difference from a to b, in degrees (-180, 180].
float DeltaAngle(float a, float b);
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    bool operator==(const Vector3&) const = default;
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector3 Normalized() const;

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of operands sets the sign: right crossed with up gives forward, up crossed with
    // right gives its negative.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
};
inline Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

// A half-line; rays made by cameras carry a unit direction.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Compares components exactly, so q and its negation differ here although they turn vectors
    // the same way.
    bool operator==(const Quaternion&) const = default;

    // Hamilton product: (a * b) * v equals a * (b * v) for unit quaternions, so a parent's
    // rotation goes on the left of its child's.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const;
    // This is the conjugate, which undoes the rotation only when the quaternion has unit length.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;
    // Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Rotation whose forward is `forward` and whose up is as close to `up` as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static Color Lerp(Color x, Color y, float t);
    static Color LerpUnclamped(Color x, Color y, float t);
    // "#RRGGBB" or "#RRGGBBAA"; returns false on anything else.
    static bool FromHex(const char* text, Color& out);
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
};

// A half-line: an origin and a unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction;
    Ray() = default;
    // Normalizing makes the distance given to GetPoint a true length: direction (0, 0, 10) and
    // distance 3 give origin + (0, 0, 3). A direction too short to normalize becomes zero, and
    // GetPoint then stays at the origin.
    Ray(Vector3 origin_, Vector3 direction_)
        : origin(origin_), direction(direction_.Normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Column-major 4x4 matrix: m[col * 4 + row].
struct Matrix4 {
    // Starts as the identity. The translation sits in elements 12 to 14, as at(0, 3) is m[3 * 4 +
    // 0].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Matrix4 operator*(const Matrix4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Matrix4 Inverse() const;
    static Matrix4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4 Identity() { return {}; }
};

// The small operations every transform and path step uses, inline.
inline Vector3 Vector3::Normalized() const {
    float len = Magnitude();
    // A length of 1e-5 or less gives the zero vector instead of a division by almost nothing, so
    // callers cannot count on unit length.
    return len > 1e-5f ? *this / len : Vector3{};
}

// Expands q * v * inverse(q) for a unit quaternion into two cross products. For 90 degrees about
// Y, u is (0, 0.707, 0) and w is 0.707: forward gives t = (1.414, 0, 0), and the sum (0, 0, 1) +
// (1, 0, 0) + (0, 0, -1) is (1, 0, 0), which is right.
inline Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

// A quaternion of almost no length has no rotation to keep, so it becomes the identity rather than
// NaN.
inline Quaternion Quaternion::Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-12f)
        return identity();
    return {x / n, y / n, z / n, w / n};
}

// Each entry is a row of this matrix times a column of o, so the product applies o to a point
// first. Building into r keeps both operands intact while they are read.
inline Matrix4 Matrix4::operator*(const Matrix4& o) const {
    // Unrolled: the compilers keep the loops and their counters otherwise. Each entry is still
    // summed from +0 in the order of k.
    Matrix4 r;
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c)
#pragma GCC unroll 4
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k)
                s += at(rr, k) * o.at(k, c);
            r.at(rr, c) = s;
        }
    return r;
}

inline Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // Matrices from TRS have the bottom row 0, 0, 0, 1, so w is 1 and the division is skipped.
    // Projective matrices need it; at w = 0 there is no finite point and the undivided values are
    // returned.
    if (w != 0 && w != 1)
        return {x / w, y / w, z / w};
    return {x, y, z};
}

inline Matrix4 Matrix4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    // The columns are the scaled axes after rotation, which equals translation * rotation * scale.
    // With t = (5, 0, 0), no rotation and scale 2, the point (1, 0, 0) goes to (7, 0, 0).
    Vector3 cx = q * Vector3{s.x, 0, 0}, cy = q * Vector3{0, s.y, 0}, cz = q * Vector3{0, 0, s.z};
    Matrix4 r;
    r.m[0] = cx.x, r.m[1] = cx.y, r.m[2] = cx.z, r.m[3] = 0;
    r.m[4] = cy.x, r.m[5] = cy.y, r.m[6] = cy.z, r.m[7] = 0;
    r.m[8] = cz.x, r.m[9] = cz.y, r.m[10] = cz.z, r.m[11] = 0;
    r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z, r.m[15] = 1;
    return r;
}

}  // namespace engine
