#include "platform/core/Quaternion.h"
#include "platform/core/PortableMath.h"

#include <algorithm>
#include <cmath>

namespace {

// Degrees in double wrapped into [0, 360) as a float.
float wrapDegrees(double deg) {
    float f = static_cast<float>(std::fmod(deg, 360.0));
    if (f < 0.0f) f += 360.0f;
    // Tiny negative angles wrap to exactly 360 after rounding, and -0 should read as 0.
    if (f >= 360.0f || f == 0.0f) f = 0.0f;
    return f;
}

// Rotation from an orthonormal basis given as matrix columns (right, up, forward).
Quaternion fromBasis(Vector3 r, Vector3 u, Vector3 f) {
    float m00 = r.x, m10 = r.y, m20 = r.z;
    float m01 = u.x, m11 = u.y, m21 = u.z;
    float m02 = f.x, m12 = f.y, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Pick the largest of w, x, y, z to divide by, so the square root is well away from zero.
    if (trace > 0.0f) {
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
    return Quaternion::Normalize(q);
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    float hx = x * Mathf::Deg2Rad * 0.5f, hy = y * Mathf::Deg2Rad * 0.5f,
          hz = z * Mathf::Deg2Rad * 0.5f;
    Quaternion qx(PortableMath::Sin(hx), 0.0f, 0.0f, PortableMath::Cos(hx));
    Quaternion qy(0.0f, PortableMath::Sin(hy), 0.0f, PortableMath::Cos(hy));
    Quaternion qz(0.0f, 0.0f, PortableMath::Sin(hz), PortableMath::Cos(hz));
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    // Work in double on the normalised quaternion: near straight up or down the angles come
    // from small matrix entries and float would lose most of their digits.
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n == 0.0) return Vector3::zero();
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Entries of the rotation matrix R = Ry * Rx * Rz that the decomposition needs.
    double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double r02 = 2.0 * (qx * qz + qw * qy);
    double r10 = 2.0 * (qx * qy + qw * qz);
    double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double r12 = 2.0 * (qy * qz - qw * qx);
    double r20 = 2.0 * (qx * qz - qw * qy);
    double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    // r12 = -sin(pitch); cos(pitch) is the length of (r10, r11).
    double cosPitch = PortableMath::Hypot(r10, r11);
    double pitch = PortableMath::Atan2(-r12, cosPitch);
    double yaw, roll;
    if (cosPitch > 1e-6) {
        yaw = PortableMath::Atan2(r02, r22);
        roll = PortableMath::Atan2(r10, r11);
    } else {
        // Looking straight up or down, yaw and roll turn about the same axis: put it all in yaw.
        yaw = PortableMath::Atan2(-r20, r00);
        roll = 0.0;
    }
    constexpr double toDeg = 180.0 / 3.14159265358979323846;
    return {wrapDegrees(pitch * toDeg), wrapDegrees(yaw * toDeg), wrapDegrees(roll * toDeg)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n == Vector3::zero()) return identity();
    float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    float s = PortableMath::Sin(half);
    return {n.x * s, n.y * s, n.z * s, PortableMath::Cos(half)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    Quaternion q = normalized();
    // q and -q are the same rotation; the one with w >= 0 gives the angle in [0, 180].
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    Vector3 v(q.x, q.y, q.z);
    float s = v.magnitude();
    if (s < 1e-7f) {
        angleDeg = 0.0f;
        axis = Vector3::right();
        return;
    }
    angleDeg = 2.0f * PortableMath::Atan2(s, q.w) * Mathf::Rad2Deg;
    axis = v / s;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
    r.Normalize();
    return fromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    float d = Vector3::Dot(a, b);
    if (d < -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis at right angles to `from`.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vector3 c = Vector3::Cross(a, b);
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(Quaternion q) {
    float n = Dot(q, q);
    if (n == 0.0f) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // Angle of the relative rotation; atan2 keeps small angles accurate where acos would not.
    Quaternion r = Inverse(a.normalized()) * b.normalized();
    float s = Vector3(r.x, r.y, r.z).magnitude();
    return 2.0f * PortableMath::Atan2(s, Mathf::Abs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float n = std::sqrt(Dot(q, q));
    if (n < 1e-12f) return identity();
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    a = a.normalized();
    b = b.normalized();
    float d = Dot(a, b);
    // Take the shorter way round.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    if (d > 0.9995f) {
        // Nearly the same rotation: sin(theta) is too small to divide by, and lerp is exact enough.
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = PortableMath::Acos(std::min(d, 1.0f));
        float s = PortableMath::Sin(theta);
        wa = PortableMath::Sin((1.0f - t) * theta) / s;
        wb = PortableMath::Sin(t * theta) / s;
    }
    return Normalize(
        {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}
