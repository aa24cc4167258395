#pragma once
// A rotation. Euler(x, y, z) applies Z, then X, then Y; q1 * q2 applies q2 first, then q1.
#include "engine/math/Vector3.h"

namespace sl {

struct Quaternion {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quaternion identity;

  // Composition: the result rotates by o first, then by this.
  Quaternion operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Rotates a vector.
  Vector3 operator*(const Vector3& v) const;
  // True when the two describe (nearly) the same rotation.
  bool operator==(const Quaternion& o) const { return Dot(*this, o) > 1.0f - 1e-6f || Dot(*this, o) < -1.0f + 1e-6f; }
  bool operator!=(const Quaternion& o) const { return !(*this == o); }

  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  Quaternion normalized() const;
  Quaternion Inverse() const { return {-x, -y, -z, w}; }  // for unit quaternions
  static Quaternion Inverse(const Quaternion& q) { return q.Inverse(); }

  // Rotation by Euler angles in degrees: Z first, then X, then Y.
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
  // Euler angles in degrees, each in [0, 360), that give back this rotation.
  Vector3 eulerAngles() const;
  static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
  // Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  // Unsigned angle in degrees between two rotations, 0..180.
  static float Angle(const Quaternion& a, const Quaternion& b);
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped to [0, 1]
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);  // normalised, t clamped
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
};

inline constexpr Quaternion Quaternion::identity{0, 0, 0, 1};

}  // namespace sl
