/*
 * Paints a UI graphic as flat shapes, strokes or a textured rectangle, chosen by the sprite
 * string. Paint is the entry point: it settles colour, fill and turn, then hands screen pixels (y
 * up, angles counter-clockwise in radians) to a UiPainter. Partial linear fills go through
 * FilledRect and a clip, partial radial ones through RadialAngles and a fan, sector or arc. A
 * turned element is drawn through a TurnedPainter that wraps the caller's painter for the length
 * of one Paint call.
 */
#include "engine/ui/Image.h"

#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/UiPainter.h"

namespace sl {

void Image::Reflect(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite)
      .Enum("type", &Image::type, {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}})
      .Enum("fillMethod", &Image::fillMethod,
            {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}})
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("thickness", &Image::thickness)
      .Enum("aspect", &Image::aspect,
            {{"Stretch", AspectMode::Stretch}, {"Cover", AspectMode::Cover}, {"Fit", AspectMode::Fit}});
}

// Shrinks one side by the clamped fill fraction. Origin 1 keeps the far edge fixed, and any other
// origin value acts as 0. With x = 10, width = 200, fillAmount 0.25 and origin 1, the result
// starts at 210 - 50 = 160 and is 50 wide. Simple images use the fraction 1, and a radial method
// returns r unchanged.
Rect Image::FilledRect(const Rect& r) const {
  float f = type == ImageType::Filled ? Mathf::Clamp01(fillAmount) : 1.0f;
  if (fillMethod == FillMethod::Horizontal)
    return fillOrigin == 1 ? Rect{r.xMax() - r.width * f, r.y, r.width * f, r.height} : Rect{r.x, r.y, r.width * f, r.height};
  if (fillMethod == FillMethod::Vertical)
    return fillOrigin == 1 ? Rect{r.x, r.yMax() - r.height * f, r.width, r.height * f} : Rect{r.x, r.y, r.width, r.height * f};
  return r;
}

void Image::RadialAngles(float& a0, float& a1) const {
  static constexpr float kOrigins[4] = {-Mathf::PI / 2, 0.0f, Mathf::PI / 2, Mathf::PI};
  // The clamp keeps an out-of-range origin from content inside the four-entry table.
  a0 = kOrigins[Mathf::Clamp(fillOrigin, 0, 3)];
  float sweep = 2.0f * Mathf::PI * (type == ImageType::Filled ? Mathf::Clamp01(fillAmount) : 1.0f);
  // Angles grow counter-clockwise, so a clockwise fill subtracts and a1 ends up below a0; whatever
  // takes the pair must accept that order. Origin 2 with a clockwise quarter gives a0 = PI/2 and
  // a1 = 0, the part from the top to the right.
  a1 = fillClockwise ? a0 - sweep : a0 + sweep;
}

void Image::AspectPlacement(const Rect& r, const Vector2& pictureSize, Rect& drawn, Vector2& uv0,
                            Vector2& uv1) const {
  // The stretched result is set first, so the early return below leaves usable outputs. That
  // return also keeps zero sizes out of the two divisions.
  drawn = r;
  uv0 = Vector2::zero;
  uv1 = Vector2::one;
  if (aspect == AspectMode::Stretch || pictureSize.x <= 0.0f || pictureSize.y <= 0.0f || r.width <= 0.0f ||
      r.height <= 0.0f)
    return;
  const float picture = pictureSize.x / pictureSize.y;
  const float frame = r.width / r.height;
  if (aspect == AspectMode::Cover) {
    // The picture's middle part with the frame's shape.
    if (frame > picture) {
      // A 200x100 frame has the ratio 2 and a square picture 1, so v = 0.5 and rows 0.25 to 0.75
      // are shown across the full width.
      const float v = picture / frame;
      uv0.y = 0.5f - v * 0.5f;
      uv1.y = 0.5f + v * 0.5f;
    } else {
      const float u = frame / picture;
      uv0.x = 0.5f - u * 0.5f;
      uv1.x = 0.5f + u * 0.5f;
    }
    return;
  }
  // Fit: the whole picture, centred.
  if (frame > picture) {
    // For the same 200x100 frame and square picture, w = 100, which leaves 50 clear on either
    // side. The texture coordinates stay at the full 0 to 1.
    const float w = r.height * picture;
    drawn = {r.center().x - w * 0.5f, r.y, w, r.height};
  } else {
    const float h = r.width / picture;
    drawn = {r.x, r.center().y - h * 0.5f, r.width, h};
  }
}

namespace {

// Where a ray from the centre at angle a leaves the rectangle.
Vector2 RectEdge(const Rect& r, float a) {
  Vector2 c = r.center();
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  float dx = Mathf::Cos(a), dy = Mathf::Sin(a);
  // tx and ty are the distances along the ray to the vertical and horizontal sides; the smaller is
  // the side met first. A ray parallel to a pair of sides never meets them, so 1e9 takes that pair
  // out of the choice and avoids dividing by zero. For a 100x40 rectangle at angle 0, tx = 50
  // wins.
  float tx = Mathf::Abs(dx) > 1e-6f ? hw / Mathf::Abs(dx) : 1e9f;
  float ty = Mathf::Abs(dy) > 1e-6f ? hh / Mathf::Abs(dy) : 1e9f;
  float t = Mathf::Min(tx, ty);
  return {c.x + dx * t, c.y + dy * t};
}

void RadialRect(UiPainter& p, const Rect& r, float a0, float a1, const Color& c) {
  // A full turn gets 96 steps and a quarter 24, with at least 2 for tiny fills. The fan holds the
  // centre first, then steps + 1 edge points running from a0 to a1.
  const int steps = Mathf::Max(2, static_cast<int>(Mathf::Abs(a1 - a0) / (2.0f * Mathf::PI) * 96.0f));
  std::vector<Vector2> fan{r.center()};
  for (int i = 0; i <= steps; ++i) fan.push_back(RectEdge(r, Mathf::LerpUnclamped(a0, a1, static_cast<float>(i) / steps)));
  p.FillFan(fan, c);
}

void Reticle(UiPainter& p, const Rect& r, const Color& c, float px) {
  Vector2 m = r.center();
  float radius = Mathf::Min(r.width, r.height) * 0.5f;
  // px is the heavy stroke's width in pixels; the cross takes a quarter of it but never less than
  // one pixel, so it stays visible on small screens.
  float thin = Mathf::Max(1.0f, px * 0.25f);
  // Thin cross through the centre.
  p.Line({m.x - radius, m.y}, {m.x + radius, m.y}, c, thin);
  p.Line({m.x, m.y - radius}, {m.x, m.y + radius}, c, thin);
  // Heavy posts from the rim towards the centre (left, right, bottom).
  float in = radius * 0.55f;
  p.Line({m.x - radius, m.y}, {m.x - in, m.y}, c, px);
  p.Line({m.x + in, m.y}, {m.x + radius, m.y}, c, px);
  p.Line({m.x, m.y - radius}, {m.x, m.y - in}, c, px);
  // Mil dots.
  float dot = Mathf::Max(1.5f, px * 0.45f);
  for (int i = 1; i <= 4; ++i) {
    // The dots sit at 0.11, 0.22, 0.33 and 0.44 of the radius, all short of 0.55, where the heavy
    // posts begin.
    float d = radius * 0.11f * static_cast<float>(i);
    p.FillCircle({m.x + d, m.y}, dot, c);
    p.FillCircle({m.x - d, m.y}, dot, c);
    p.FillCircle({m.x, m.y + d}, dot, c);
    p.FillCircle({m.x, m.y - d}, dot, c);
  }
}

void Crosshair(UiPainter& p, const Rect& r, const Color& c, float px) {
  Vector2 m = r.center();
  float half = Mathf::Min(r.width, r.height) * 0.5f;
  // Strokes cover the outer 70 percent of each arm: with half = 50 they run from 15 to 50 pixels
  // out, leaving room for the centre dot.
  float gap = half * 0.3f;
  p.Line({m.x - half, m.y}, {m.x - gap, m.y}, c, px);
  p.Line({m.x + gap, m.y}, {m.x + half, m.y}, c, px);
  p.Line({m.x, m.y - half}, {m.x, m.y - gap}, c, px);
  p.Line({m.x, m.y + gap}, {m.x, m.y + half}, c, px);
  p.FillCircle(m, Mathf::Max(1.0f, px * 0.6f), c);
}

// Draws through another painter with every point turned about a centre (a UI element turned
// in the canvas plane). Rectangles become four-cornered fans (their rounding is dropped);
// texts, pictures and clips are drawn unturned.
class TurnedPainter : public UiPainter {
 public:
  // Holds a reference to the target painter, so that painter must outlive this one. The sine and
  // cosine are worked out once for points; the angle itself is kept for arcs and sectors.
  TurnedPainter(UiPainter& to, Vector2 centre, float radians)
      : to_(to), c_(centre), cos_(Mathf::Cos(radians)), sin_(Mathf::Sin(radians)), angle_(radians) {}
  Vector2 T(const Vector2& p) const {
    Vector2 d = p - c_;
    // Counter-clockwise rotation with y up: at 90 degrees an offset of (10, 0) becomes (0, 10).
    return {c_.x + d.x * cos_ - d.y * sin_, c_.y + d.x * sin_ + d.y * cos_};
  }
  void FillRect(const Rect& r, const Color& c, float) override { to_.FillFan(Corners(r), c); }
  void StrokeRect(const Rect& r, const Color& c, float thickness, float) override {
    std::vector<Vector2> k = Corners(r);
    // The modulo closes the outline by joining the last corner to the first.
    for (size_t i = 0; i < k.size(); ++i) to_.Line(k[i], k[(i + 1) % k.size()], c, thickness);
  }
  void FillFan(const std::vector<Vector2>& points, const Color& c) override {
    std::vector<Vector2> t;
    t.reserve(points.size());
    for (const Vector2& p : points) t.push_back(T(p));
    to_.FillFan(t, c);
  }
  void Line(const Vector2& a, const Vector2& b, const Color& c, float thickness) override {
    to_.Line(T(a), T(b), c, thickness);
  }
  void FillCircle(const Vector2& centre, float radius, const Color& c) override { to_.FillCircle(T(centre), radius, c); }
  void Arc(const Vector2& centre, float radius, float a0, float a1, const Color& c, float thickness) override {
    // Turning keeps lengths, so the radius stays as it is while the centre moves and both angles
    // shift by the turn.
    to_.Arc(T(centre), radius, a0 + angle_, a1 + angle_, c, thickness);
  }
  void FillSector(const Vector2& centre, float radius, float a0, float a1, const Color& c) override {
    to_.FillSector(T(centre), radius, a0 + angle_, a1 + angle_, c);
  }
  void Vignette(const Rect& r, const Color& c, float feather) override { to_.Vignette(r, c, feather); }
  bool Texture(const std::string& path, const Rect& r, const Vector2& uv0, const Vector2& uv1, const Color& c) override {
    return to_.Texture(path, r, uv0, uv1, c);
  }
  bool TextureSize(const std::string& path, Vector2& size) override { return to_.TextureSize(path, size); }
  void Text(const std::string& text, const Rect& r, float px, const Color& c, TextAnchor a, bool bold, bool wrap,
            bool shadow) override {
    to_.Text(text, r, px, c, a, bold, wrap, shadow);
  }
  void PushClip(const Rect& r) override { to_.PushClip(r); }
  void PopClip() override { to_.PopClip(); }

 private:
  std::vector<Vector2> Corners(const Rect& r) const {
    // Corners go round the rectangle in order. StrokeRect joins neighbours, so another order would
    // draw diagonals.
    return {T({r.x, r.y}), T({r.xMax(), r.y}), T({r.xMax(), r.yMax()}), T({r.x, r.yMax()})};
  }
  UiPainter& to_;
  Vector2 c_;
  float cos_, sin_, angle_;
};

// Four diagonal strokes from a gap around the centre out to the corners.
void HitMarker(UiPainter& p, const Rect& r, const Color& c, float px) {
  Vector2 m = r.center();
  float half = Mathf::Min(r.width, r.height) * 0.5f;
  float gap = half * 0.35f;
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      // 0.7071 is the sine and cosine of 45 degrees, which makes d a unit vector. Strokes
      // therefore end at distance half from the centre, about 35.4 pixels out on each axis when
      // half is 50.
      Vector2 d{sx * 0.7071f, sy * 0.7071f};
      p.Line(m + d * gap, m + d * half, c, px);
    }
}

// An arrowhead: two strokes meeting at the top middle.
void Chevron(UiPainter& p, const Rect& r, const Color& c, float px) {
  // The half-stroke inset leaves room for the line's width at the rectangle's edges.
  Vector2 tip{r.center().x, r.yMax() - px * 0.5f};
  p.Line({r.x + px * 0.5f, r.y + px * 0.5f}, tip, c, px);
  p.Line(tip, {r.xMax() - px * 0.5f, r.y + px * 0.5f}, c, px);
}

}  // namespace

float Image::ScreenRotation() const {
  if (!gameObject()) return 0.0f;
  // The turn is read from where the rotation sends the right axis, seen in the x-y plane. If that
  // axis points straight along z it has no direction there, and the angle falls back to 0.
  const Vector3 right = transform()->rotation() * Vector3::right;
  if (Mathf::Abs(right.x) < 1e-6f && Mathf::Abs(right.y) < 1e-6f) return 0.0f;
  return Mathf::Atan2(right.y, right.x);
}

void Image::Paint(UiPainter& out, const Rect& screen, const Color& tint, float alpha, float pixelsPerUnit) {
  const float turn = ScreenRotation();
  TurnedPainter turned(out, screen.center(), turn);
  // Unturned elements bypass the wrapper, which would drop their rounded corners. p may refer to
  // turned, so turned has to stay in scope until the end of the method.
  UiPainter& p = Mathf::Abs(turn) > 1e-4f ? static_cast<UiPainter&>(turned) : out;
  Color c = DrawColor(tint, alpha);
  // The early returns come before PushClip, so they cannot leave a clip on the painter's stack.
  if (c.a <= 0.0f || screen.width <= 0.0f || screen.height <= 0.0f) return;
  const bool filled = type == ImageType::Filled;
  if (filled && fillAmount <= 0.0f) return;
  // A fill of 1 or more counts as neither radial nor linear and takes the cheaper whole-shape
  // path.
  const bool radial = filled && fillMethod == FillMethod::Radial360 && fillAmount < 1.0f;
  const bool linear = filled && fillMethod != FillMethod::Radial360 && fillAmount < 1.0f;
  const float strokePx = Mathf::Max(1.0f, thickness * pixelsPerUnit);
  Vector2 centre = screen.center();
  float radius = Mathf::Min(screen.width, screen.height) * 0.5f;
  float a0 = 0.0f, a1 = 2.0f * Mathf::PI;
  if (radial) RadialAngles(a0, a1);
  // The shapes know nothing of linear fills, so the clip cuts them. It is popped at the end under
  // the same flag; a return added in between would leave it pushed.
  if (linear) p.PushClip(FilledRect(screen));

  if (sprite.empty() || sprite == "shape:rounded") {
    if (radial) RadialRect(p, screen, a0, a1, c);
    else p.FillRect(screen, c, sprite.empty() ? 0.0f : Mathf::Min(screen.width, screen.height) * 0.2f);
  } else if (sprite == "shape:circle") {
    if (radial) p.FillSector(centre, radius, a0, a1, c);
    else p.FillCircle(centre, radius, c);
  } else if (sprite == "shape:ring") {
    // The arc's line is centred on its radius, so half the stroke is taken off to keep the outer
    // edge on the circle. Radius 50 with stroke 6 draws at 47 and covers 44 to 50.
    p.Arc(centre, radius - strokePx * 0.5f, a0, a1, c, strokePx);
  } else if (sprite == "shape:vignette") {
    p.Vignette(screen, c, radius * 0.08f);
  } else if (sprite == "shape:reticle") {
    Reticle(p, screen, c, strokePx);
  } else if (sprite == "shape:crosshair") {
    Crosshair(p, screen, c, strokePx);
  } else if (sprite == "shape:hitmarker") {
    HitMarker(p, screen, c, strokePx);
  } else if (sprite == "shape:chevron") {
    Chevron(p, screen, c, strokePx);
  } else if (radial) {
    // A partial radial fill of a picture is a flat fan in the draw colour; the texture is not
    // sampled.
    RadialRect(p, screen, a0, a1, c);
  } else {
    Rect whole = screen;
    Vector2 show0 = Vector2::zero, show1 = Vector2::one, size;
    // If the size cannot be had, the picture keeps the whole rectangle and the full texture range.
    if (aspect != AspectMode::Stretch && p.TextureSize(sprite, size)) AspectPlacement(screen, size, whole, show0, show1);
    Rect part = linear ? FilledRect(whole) : whole;
    // The filled part's share of the shown part of the picture.
    auto uv = [&](float fx, float fy) {
      return Vector2{Mathf::Lerp(show0.x, show1.x, fx), Mathf::Lerp(show0.y, show1.y, fy)};
    };
    // Cutting the texture range along with the rectangle reveals the picture instead of squeezing
    // it. If Cover shows u from 0.25 to 0.75 and half is filled from the left, the right edge
    // lands on u = 0.5.
    Vector2 uv0 = uv((part.x - whole.x) / whole.width, (part.y - whole.y) / whole.height);
    Vector2 uv1 = uv((part.xMax() - whole.x) / whole.width, (part.yMax() - whole.y) / whole.height);
    // A texture that cannot be drawn leaves a plain rectangle of the same size and colour.
    if (!p.Texture(sprite, part, uv0, uv1, c)) p.FillRect(part, c);
  }
  if (linear) p.PopClip();
}

}  // namespace sl
