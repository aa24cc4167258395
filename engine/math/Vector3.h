/*
 * Value type for 3D arithmetic, with the geometric helpers built from Dot, Cross and the length
 * methods. Vectors too short to have a direction are caught before a division and give zero, an
 * angle of 0 or a plain move. RotateTowards is defined below the struct, after the up and right
 * constants it uses as fallback axes.
 */
#pragma once
// A point or direction in the left-handed, Y-up world: +X right, +Y up, +Z forward.
#include "engine/math/Mathf.h"

namespace sl {

struct Vector3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}

  static const Vector3 zero, one, up, down, left, right, forward, back, positiveInfinity, negativeInfinity;

  // An index other than 0 or 1 means z; valid ones are 0 to 2.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  // Approximate equality (squared distance below 1e-10), as the game's comparisons expect.
  bool operator==(const Vector3& o) const { return (*this - o).sqrMagnitude() < 9.99999944e-11f; }
  // Follows the tolerant test, not Exactly. Infinity minus infinity is NaN, so positiveInfinity !=
  // positiveInfinity is true here; compare such marker values with Exactly.
  bool operator!=(const Vector3& o) const { return !(*this == o); }
  // Exact component equality (infinities compare equal to themselves).
  constexpr bool Exactly(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
  // Unit vector in the same direction; zero for a (near) zero vector.
  Vector3 normalized() const {
    // The length is compared before dividing, so a vector of 1e-5 or shorter gives zero and
    // callers can test for that.
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero;
  }
  void Normalize() { *this = normalized(); }
  // One infinite component is enough; NaN does not count.
  bool IsInfinite() const { return std::isinf(x) || std::isinf(y) || std::isinf(z); }

  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Cross(right, up) is forward and Cross(up, forward) is right. Swapping the operands flips the
  // sign.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  // A t outside [0, 1] runs on past the ends: 2 gives the point as far beyond b as a is before it.
  static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.magnitude();
    // Returning the target itself avoids overshoot and rounding drift. The zero test guards the
    // division when maxDelta is negative.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
  }
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float s = v.sqrMagnitude();
    // Comparing squares saves the root when nothing needs shortening. (3, 4, 0) limited to 2
    // becomes (1.2, 1.6, 0). A zero vector cannot get here, since its square is never greater.
    if (s > maxLength * maxLength) return v / Mathf::Sqrt(s) * maxLength;
    return v;
  }
  static Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float s = Dot(onNormal, onNormal);
    if (s < Mathf::Epsilon) return zero;
    // Dividing by the squared length lets onNormal have any usable length: (3, 4, 0) onto (0, 2,
    // 0) is (0, 2, 0) * (8 / 4) = (0, 4, 0).
    return onNormal * (Dot(v, onNormal) / s);
  }
  // With a zero normal Project gives zero, so v comes back unchanged.
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
  // The normal must be of unit length, as nothing divides by it. (1, -1, 0) against up gives (1,
  // 1, 0).
  static Vector3 Reflect(const Vector3& dir, const Vector3& normal) { return dir - normal * (2.0f * Dot(normal, dir)); }
  // Works per component, so the result can be neither input: (1, 5, 0) and (2, 3, 0) give (1, 3,
  // 0), a corner of their box.
  static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  // Unsigned angle in degrees between two directions, 0..180.
  static float Angle(const Vector3& from, const Vector3& to) {
    float d = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // A zero vector has no direction; its angle to anything reads 0.
    if (d < 1e-15f) return 0.0f;
    return Mathf::Acos(Mathf::Clamp(Dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  // Angle in degrees from `from` to `to`, signed by the side of `axis` the turn is on.
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    // The axis decides the sign alone; the angle is not measured in the plane across it. Forward
    // to right about up is +90, and a zero product counts as positive.
    float s = Dot(axis, Cross(from, to));
    return s < 0.0f ? -a : a;
  }
  // Rotates current towards target by at most maxRadians and changes length by at most maxMagnitude.
  static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadians, float maxMagnitude);
  // The caller keeps velocity between calls, since each axis reads and updates its own part.
  // maxSpeed goes to each axis separately rather than limiting the length of the combined
  // velocity.
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed = Mathf::Infinity) {
    return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
            Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
            Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
  }
};

constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

inline constexpr Vector3 Vector3::zero{0, 0, 0};
inline constexpr Vector3 Vector3::one{1, 1, 1};
inline constexpr Vector3 Vector3::up{0, 1, 0};
inline constexpr Vector3 Vector3::down{0, -1, 0};
inline constexpr Vector3 Vector3::left{-1, 0, 0};
inline constexpr Vector3 Vector3::right{1, 0, 0};
inline constexpr Vector3 Vector3::forward{0, 0, 1};
inline constexpr Vector3 Vector3::back{0, 0, -1};
// Start value for a running Min: the first real point replaces it. negativeInfinity does the same
// for Max.
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

inline Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadians,
                                      float maxMagnitude) {
  float cm = current.magnitude(), tm = target.magnitude();
  // With one length near zero there is no angle to turn through, so the vector moves straight and
  // maxRadians plays no part.
  if (cm < 1e-6f || tm < 1e-6f) return MoveTowards(current, target, maxMagnitude);
  Vector3 a = current / cm, b = target / tm;
  float angle = Mathf::Acos(Mathf::Clamp(Dot(a, b), -1.0f, 1.0f));
  // Length and direction change independently, each within its own limit.
  float newMag = Mathf::MoveTowards(cm, tm, maxMagnitude);
  // Within one step it takes the target's direction exactly, so repeated calls settle instead of
  // swinging around it.
  if (angle <= maxRadians || angle < 1e-6f) return b * newMag;
  Vector3 axis = Cross(a, b);
  // Opposite vectors have a zero cross product, so any perpendicular axis will do. Right replaces
  // up when a is nearly vertical, where crossing with up would vanish too.
  if (axis.sqrMagnitude() < 1e-12f) {
    axis = Cross(a, Mathf::Abs(a.y) < 0.99f ? up : right);
  }
  axis = axis.normalized();
  // A unit vector at right angles to a, on the side of b; a and ortho span the plane of the turn.
  Vector3 ortho = Cross(axis, a);
  float t = maxRadians;
  // A point on the unit circle in that plane: forward towards right by 0.5 radians gives about
  // (0.479, 0, 0.878), then scaled to the new length.
  return (a * Mathf::Cos(t) + ortho * Mathf::Sin(t)) * newMag;
}

}  // namespace sl
