/*
 * Builds, compares, blends and takes apart rotations, and also blends and parses colours and
 * inverts 4x4 matrices. Euler and EulerAngles are a pair: both work in degrees and must agree on
 * the order of the turns. Slerp and Lerp clamp t and hand over to their unclamped forms.
 * Degenerate input takes a fixed path instead of dividing by something near zero.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {

float Mathf::DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    // From 10 to 350 the difference is 340, which becomes -20: the short way round.
    if (d > 180.0f)
        d -= 360.0f;
    return d;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 a = axis.Normalized();
    // A quaternion holds half the angle: a turn of 90 degrees stores the sine and cosine of 45,
    // both about 0.707.
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(Vector3 d) {
    Quaternion qx = AngleAxis(d.x, Vector3::right());
    Quaternion qy = AngleAxis(d.y, Vector3::up());
    Quaternion qz = AngleAxis(d.z, Vector3::forward());
    // Turns about z first, then x, then y. The formulas in EulerAngles are derived from this
    // order, so changing one means changing the other.
    return (qy * qx * qz).Normalized();
}

Vector3 Quaternion::EulerAngles() const {
    auto wrap = [](float deg) {
        float r = std::fmod(deg, 360.0f);
        if (r < 0)
            r += 360.0f;
        // A tiny negative angle such as -0.000001 rounds to exactly 360 when 360 is added, so it
        // is brought back to 0.
        if (r >= 360.0f)
            r -= 360.0f;
        return r;
    };
    // Sine of the turn about x, read from the rotation matrix that the quaternion stands for.
    float sinX = 2.0f * (w * x - y * z);
    Vector3 e;
    // Within about a quarter of a degree of vertical, yaw and roll turn about the same axis, and
    // the general formulas would take atan2 of two values near zero.
    if (std::abs(sinX) > 0.99999f) {
        // Looking straight up or down: fold the roll into the yaw.
        e.x = std::copysign(90.0f, sinX);
        e.y = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z)) * Mathf::Rad2Deg;
        e.z = 0;
    } else {
        // The branch above has taken values that rounding pushed past 1, so asin stays in its
        // domain.
        e.x = std::asin(sinX) * Mathf::Rad2Deg;
        e.y = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * Mathf::Rad2Deg;
        e.z = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * Mathf::Rad2Deg;
    }
    return {wrap(e.x), wrap(e.y), wrap(e.z)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-12f)
        return identity();
    Vector3 r = Vector3::Cross(up, f);
    // An `up` parallel to forward gives no cross product, so another axis stands in. For forward
    // (0, 1, 0), f.y is not below 0.9 and right is used, as up would be parallel again.
    if (r.SqrMagnitude() < 1e-10f)
        r = Vector3::Cross(std::abs(f.y) < 0.9f ? Vector3::up() : Vector3::right(), f);
    r = r.Normalized();
    // Already of unit length, since f and r are perpendicular unit vectors.
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f of the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    Quaternion q;
    // Each branch divides by four times a component that is large enough there, so s stays well
    // away from zero. No turn gives trace 3, s = 4 and w = 1; half a turn about y gives trace -1,
    // and the m11 branch finds s = 4 and y = 1.
    float trace = m00 + m11 + m22;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from
    // pushing acos out of its domain.
    float d = std::min(std::abs(Dot(a, b)), 1.0f);
    // Rotations less than about 0.16 degrees apart count as equal.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches zero and the division below would lose
    // precision; a straight blend, normalised, is close enough.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    // At t = 0 the weights are 1 and 0, at t = 1 they are 0 and 1, and halfway they are equal.
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color Color::LerpUnclamped(Color x, Color y, float t) {
    // t outside 0 to 1 extrapolates: from 0.2 to 0.6 with t = 1.5 gives 0.8.
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}
Color Color::Lerp(Color x, Color y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
}

// Accepts '#' followed by six or eight hex digits in either case. `out` is written only once every
// digit has parsed, so a failure leaves it as it was.
bool Color::FromHex(const char* text, Color& out) {
    if (!text || text[0] != '#')
        return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8)
        return false;
    // Alpha stays 1 when only six digits are given.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            char ch = text[1 + i * 2 + k];
            int d = (ch >= '0' && ch <= '9')   ? ch - '0'
                    : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                    : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                               : -1;
            if (d < 0)
                return false;
            // "80" gives 8 * 16 + 0 = 128, stored as about 0.502.
            v = v * 16 + d;
        }
        c[i] = float(v) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

Matrix4 Matrix4::Inverse() const {
    // Inverts by cofactors: inv receives the transposed cofactor matrix, which is divided by the
    // determinant at the end.
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along entries 0 to 3, reusing cofactors already worked out.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4 r;
    // With a determinant this close to zero, the default-constructed matrix is returned, and the
    // caller is not told. A uniform scale of 0.00001 has determinant 1e-15 and is still inverted.
    if (std::abs(det) < 1e-20f)
        return r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] / det;
    return r;
}

}  // namespace engine
