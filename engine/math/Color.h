/*
 * Plain colour arithmetic in which alpha is treated like the other three components. Sums,
 * differences and products are not clamped, so results can leave [0, 1]. The named constants are
 * declared inside the struct and defined after it, because a constexpr object needs the complete
 * type.
 */
#pragma once
// An RGBA colour with components in [0, 1].
#include "engine/math/Mathf.h"

namespace sl {

struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static const Color white, black, red, green, blue, yellow, cyan, magenta, gray, grey, clear;

  // Alpha is scaled as well: white * 0.5f is (0.5, 0.5, 0.5, 0.5), not an opaque grey.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  // The tolerance of 1e-5 absorbs rounding yet is far below one byte step (1/255, about 0.0039),
  // so different FromBytes colours stay different.
  bool operator==(const Color& o) const {
    return Mathf::Abs(r - o.r) < 1e-5f && Mathf::Abs(g - o.g) < 1e-5f && Mathf::Abs(b - o.b) < 1e-5f &&
           Mathf::Abs(a - o.a) < 1e-5f;
  }
  bool operator!=(const Color& o) const { return !(*this == o); }

  // Interpolates every component with t clamped to [0, 1].
  static Color Lerp(const Color& x, const Color& y, float t) {
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  // A colour from 0..255 components.
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    // FromBytes(255, 128, 0) gives about (1, 0.502, 0, 1).
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
inline constexpr Color Color::yellow{1, 0.921568632f, 0.0156862754f, 1};
inline constexpr Color Color::cyan{0, 1, 1, 1};
inline constexpr Color Color::magenta{1, 0, 1, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};

}  // namespace sl
