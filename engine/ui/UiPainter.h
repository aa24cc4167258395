#pragma once
// What UI elements draw with: a few primitives in screen pixels (bottom-left origin). The window
// backend paints them with ImGui; nothing is painted headless.
#include <string>
#include <vector>

#include "engine/input/Rect.h"
#include "engine/math/Color.h"

namespace sl {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class UiPainter {
 public:
  virtual ~UiPainter() = default;
  virtual void FillRect(const Rect& r, const Color& c, float rounding = 0.0f) = 0;
  virtual void StrokeRect(const Rect& r, const Color& c, float thickness, float rounding = 0.0f) = 0;
  // A polygon fanned from its first point (convex, or star-shaped around the first point).
  virtual void FillFan(const std::vector<Vector2>& points, const Color& c) = 0;
  virtual void Line(const Vector2& a, const Vector2& b, const Color& c, float thickness) = 0;
  virtual void FillCircle(const Vector2& centre, float radius, const Color& c) = 0;
  // An arc stroke from angle a0 to a1 (radians, counter-clockwise from +x).
  virtual void Arc(const Vector2& centre, float radius, float a0, float a1, const Color& c, float thickness) = 0;
  // A disc sector from a0 to a1 (radians).
  virtual void FillSector(const Vector2& centre, float radius, float a0, float a1, const Color& c) = 0;
  // Colour outside a circle inscribed in r (soft edge of `feather` pixels), clear inside.
  virtual void Vignette(const Rect& r, const Color& c, float feather) = 0;
  // A texture by content path over r with texture coordinates uv0..uv1 (v up); false if it
  // cannot be loaded.
  virtual bool Texture(const std::string& path, const Rect& r, const Vector2& uv0, const Vector2& uv1, const Color& c) = 0;
  // A texture's size in texels; false if it cannot be loaded (or nothing is drawn).
  virtual bool TextureSize(const std::string& path, Vector2& size) {
    (void)path, (void)size;
    return false;
  }
  // Text laid out in r: wrapped to its width when wrap is set, aligned by anchor.
  virtual void Text(const std::string& text, const Rect& r, float pixelSize, const Color& c, TextAnchor anchor,
                    bool bold, bool wrap, bool shadow) = 0;
  // Keeps drawing inside r until PopClip.
  virtual void PushClip(const Rect& r) = 0;
  virtual void PopClip() = 0;
};

}  // namespace sl
