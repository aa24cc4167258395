#pragma once
// A filled rectangle, a procedural shape or a texture, optionally only partly filled: from one
// edge (horizontal, vertical) or around the centre (radial, the readiness ring). A shape turns
// with its transform's rotation about the screen's axis.
//
// Sprites: "" (plain rectangle), "shape:rounded", "shape:circle", "shape:ring",
// "shape:vignette" (colour outside an inscribed circle: the scope's mask), "shape:reticle"
// (thin scope cross with mil dots), "shape:crosshair" (four short strokes around a gap),
// "shape:hitmarker" (four diagonal strokes around a gap: a hit confirmed), "shape:chevron" (an
// arrowhead pointing up, its tip at the top edge), or a texture's content path (PNG).
#include <string>

#include "engine/ui/Graphic.h"

namespace sl {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// How a picture meets a rectangle of another shape: stretched to it, covering it (cropped,
// centred), or fitted inside it (the rest left clear).
enum class AspectMode { Stretch, Cover, Fit };

class Image : public Graphic {
  SL_OBJECT(Image, Graphic)

 public:
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.0f;   // [0, 1], used by Filled images
  // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  float thickness = 6.0f;    // canvas units: ring and reticle strokes
  AspectMode aspect = AspectMode::Stretch;  // pictures only

  void Paint(UiPainter& p, const Rect& screen, const Color& tint, float alpha, float pixelsPerUnit) override;
  // The filled part of a rectangle (horizontal and vertical fills).
  Rect FilledRect(const Rect& r) const;
  // Start and end angles (radians) of a radial fill.
  void RadialAngles(float& a0, float& a1) const;
  // Its turn in the canvas plane, from its transform's rotation [Units: radians,
  // counter-clockwise]. Shapes and fills are drawn turned by it; pictures are not.
  float ScreenRotation() const;
  // Where a picture of `pictureSize` texels lands for a rectangle, and the part of it shown
  // (texture coordinates, v up), by `aspect`.
  void AspectPlacement(const Rect& r, const Vector2& pictureSize, Rect& drawn, Vector2& uv0, Vector2& uv1) const;
};

}  // namespace sl
