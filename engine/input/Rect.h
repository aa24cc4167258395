#pragma once
// An axis-aligned rectangle: its bottom-left corner and size (pixels or canvas units; y up).
#include "engine/math/Vector2.h"

namespace sl {

struct Rect {
  float x = 0.0f, y = 0.0f;           // bottom-left corner
  float width = 0.0f, height = 0.0f;  // may be negative for a collapsed layout

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static Rect MinMax(const Vector2& mn, const Vector2& mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included; a rectangle of negative size contains nothing.
  bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const Rect& o) const {
    return Mathf::Abs(x - o.x) < 1e-3f && Mathf::Abs(y - o.y) < 1e-3f && Mathf::Abs(width - o.width) < 1e-3f &&
           Mathf::Abs(height - o.height) < 1e-3f;
  }
};

}  // namespace sl
