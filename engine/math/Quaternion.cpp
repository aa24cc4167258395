/*
 * Rotates vectors and builds, measures and blends rotations. Angles come in and go out in degrees,
 * while the components hold the sine and cosine of half the angle. Because q and -q are the same
 * rotation, Angle and the blends must deal with the sign. Euler and eulerAngles share one turn
 * order and have to change together.
 */
#include "engine/math/Quaternion.h"

namespace sl {

Vector3 Quaternion::operator*(const Vector3& v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vector3 q{x, y, z};
  // Holds for unit quaternions. For 90 degrees about Y and v = forward, t is (1.414, 0, 0), t * w
  // adds right and the last cross takes forward away, leaving right.
  Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::normalized() const {
  float m = Mathf::Sqrt(Dot(*this, *this));
  if (m < 1e-12f) return identity;
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
  Vector3 n = axis.normalized();
  // A zero axis defines no turn, so the result is identity.
  if (n.sqrMagnitude() == 0.0f) return identity;
  float h = angleDeg * Mathf::Deg2Rad * 0.5f;
  float s = Mathf::Sin(h);
  return {n.x * s, n.y * s, n.z * s, Mathf::Cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  Quaternion qx = AngleAxis(xDeg, Vector3::right);
  Quaternion qy = AngleAxis(yDeg, Vector3::up);
  Quaternion qz = AngleAxis(zDeg, Vector3::forward);
  // The rightmost factor acts first, giving Z, X, Y.
  return (qy * qx * qz).normalized();
}

namespace {
float Wrap360(float deg) {
  // fmod keeps the sign, so -90 stays -90 and then becomes 270.
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // A tiny negative plus 360 can round to exactly 360, which must become 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
  // R = Ry * Rx * Rz. Row 1, column 2 of R is -sin(x).
  Quaternion q = normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  // Rounding can push the sine just past 1, where Asin has no result.
  sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  if (Mathf::Abs(sinX) > 0.99999f) {
    // Gimbal lock: put all the turn about the vertical axis into Y.
    ex = Mathf::Sign(sinX) * 90.0f;
    // With Z set to 0, the first column of R is (cos y, 0, -sin y). The formula in the other
    // branch would get two arguments near zero here.
    ey = Mathf::Atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * Mathf::Rad2Deg;
    ez = 0.0f;
  } else {
    ex = Mathf::Asin(sinX) * Mathf::Rad2Deg;
    // Both arguments carry the factor cos(x), which is positive in this branch and cancels.
    ey = Mathf::Atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * Mathf::Rad2Deg;
    ez = Mathf::Atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * Mathf::Rad2Deg;
  }
  return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity;
  // In this left-handed world up x forward is right; swapping the operands would mirror the
  // result.
  Vector3 r = Vector3::Cross(up, f);
  if (r.sqrMagnitude() < 1e-12f) {
    // Forward is parallel to up: any right will do; keep it stable.
    return FromToRotation(Vector3::forward, f);
  }
  r = r.normalized();
  Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix with columns r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  // The trace of a rotation is 4w² - 1. Each branch divides by s, four times the component it
  // solves first, and the choice keeps s well away from zero; a half turn has w = 0 and cannot use
  // the first branch.
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    float s = Mathf::Sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = Mathf::Sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = Mathf::Sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = Mathf::Sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.normalized(), b = to.normalized();
  float d = Vector3::Dot(a, b);
  if (d > 1.0f - 1e-6f) return identity;
  // Opposite directions have a zero cross product, so any perpendicular axis serves; up replaces
  // right when a lies along X.
  if (d < -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(a, Vector3::right);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::up);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross has length sin(θ) and w is 1 + cos(θ), which are in the ratio of sin to cos of θ/2.
  // Normalising therefore gives the half angle without trigonometry.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  float d = Mathf::Min(Mathf::Abs(Dot(a.normalized(), b.normalized())), 1.0f);
  // Angles under roughly 0.16 degrees read as exactly 0, which RotateTowards relies on.
  return d > 1.0f - 1e-6f ? 0.0f : Mathf::Acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
  Quaternion b = bIn;
  float d = Dot(a, b);
  // Negating b keeps the rotation but makes the blend take the shorter way round.
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations Sin(theta) approaches zero, so a straight blend replaces the
  // division.
  if (d > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
  }
  float theta = Mathf::Acos(Mathf::Clamp(d, -1.0f, 1.0f));
  float s = Mathf::Sin(theta);
  float wa = Mathf::Sin((1.0f - t) * theta) / s;
  float wb = Mathf::Sin(t * theta) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& bIn, float t) {
  t = Mathf::Clamp01(t);
  Quaternion b = Dot(a, bIn) < 0.0f ? Quaternion{-bIn.x, -bIn.y, -bIn.z, -bIn.w} : bIn;
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  // Avoids dividing by zero and lands exactly on the target.
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a step of 30, t is 1/3.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

}  // namespace sl
