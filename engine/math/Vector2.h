/*
 * Value type for 2D arithmetic. Methods that need a length or direction return zero or the target
 * for a vector too short to have one, instead of dividing by it. The constants are defined after
 * the struct because they need the complete type.
 */
#pragma once
// A 2D point, direction or screen position (pixels from the bottom left unless stated).
#include "engine/math/Mathf.h"

namespace sl {

struct Vector2 {
  float x = 0.0f, y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static const Vector2 zero, one, up, down, left, right;

  constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Points closer than about 1e-5 count as equal. Such equality does not chain: a == b and b == c
  // do not ensure a == c.
  bool operator==(const Vector2& o) const { return (*this - o).sqrMagnitude() < 9.99999944e-11f; }
  bool operator!=(const Vector2& o) const { return !(*this == o); }

  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
  Vector2 normalized() const {
    float m = magnitude();
    // A vector this short gives zero, so the result is not always of unit length.
    return m > 1e-5f ? *this / m : zero;
  }

  static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
  static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  static float Angle(const Vector2& from, const Vector2& to) {
    // The root of the product of squares is the product of both lengths, for one root instead of
    // two.
    float d = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (d < 1e-15f) return 0.0f;
    // Rounding can take the ratio just past 1, where Acos would give NaN.
    return Mathf::Acos(Mathf::Clamp(Dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  static float SignedAngle(const Vector2& from, const Vector2& to) {
    // The 2D cross product is positive for a counter-clockwise turn with Y up: right to up gives
    // 1, so +90. Exactly opposite vectors give +180.
    float s = from.x * to.y - from.y * to.x;
    return s < 0.0f ? -Angle(from, to) : Angle(from, to);
  }
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
    Vector2 d = target - current;
    float m = d.magnitude();
    // Stops on the target instead of overshooting: from 0 towards 10 by 3 gives 3, and from 8 it
    // gives 10. The zero test protects the division when maxDelta is negative.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
  }
};

constexpr Vector2 operator*(float s, const Vector2& v) { return v * s; }

inline constexpr Vector2 Vector2::zero{0, 0};
inline constexpr Vector2 Vector2::one{1, 1};
inline constexpr Vector2 Vector2::up{0, 1};
inline constexpr Vector2 Vector2::down{0, -1};
inline constexpr Vector2 Vector2::left{-1, 0};
inline constexpr Vector2 Vector2::right{1, 0};

}  // namespace sl
