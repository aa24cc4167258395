/*
 * Places a control on the screen, tests points against it and counts the pointers it holds.
 * Enabling adds it to the InputSystem, whose update then drives the pointer calls; geometry is
 * worked out anew on each call, so a changed screen size or player layout takes effect at once.
 */
#include "engine/input/TouchControl.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"

namespace sl {

void TouchControl::Reflect(TypeBuilder<TouchControl>& t) {
  t.Field("anchorMin", &TouchControl::anchorMin)
      .Field("anchorMax", &TouchControl::anchorMax)
      .Field("pivot", &TouchControl::pivot)
      .Field("anchoredPosition", &TouchControl::anchoredPosition)
      .Field("sizeDelta", &TouchControl::sizeDelta)
      .Enum("shape", &TouchControl::shape, {{"Rectangle", TouchShape::Rectangle}, {"Circle", TouchShape::Circle}})
      .Field("label", &TouchControl::label)
      .Field("color", &TouchControl::color);
}

float TouchControl::canvasScale() {
  return CanvasLayout::ScaleFactor(static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight()));
}

Rect TouchControl::screenRect() const {
  float s = canvasScale();
  // Anchors are applied in canvas units, so the screen size is divided by the scale here and the
  // result is scaled back to pixels below.
  Rect canvas{0.0f, 0.0f, static_cast<float>(Input::screenWidth()) / s, static_cast<float>(Input::screenHeight()) / s};
  RectLayout l = TouchControls::Arrange({anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}, true);
  return CanvasLayout::ToScreen(CanvasLayout::Place(canvas, l), s);
}

Color TouchControl::drawColor() const {
  Color c = color;
  c.a = Mathf::Min(1.0f, c.a * TouchControls::layout().opacity);
  return c;
}

bool TouchControl::HitTest(const Vector2& p) const {
  Rect r = screenRect();
  if (!r.Contains(p)) return false;
  if (shape == TouchShape::Rectangle) return true;
  Vector2 c = r.center();
  float rx = r.width * 0.5f, ry = r.height * 0.5f;
  if (rx <= 0.0f || ry <= 0.0f) return false;
  // Offsets become fractions of the radii: in a 200 x 100 rectangle, a point 50 right and 40 up of
  // the centre gives 0.25 + 0.64 = 0.89, a hit.
  float dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
  return dx * dx + dy * dy <= 1.0f;
}

void TouchControl::PointerDown(int, const Vector2&) { ++pointers_; }

void TouchControl::PointerDrag(int, const Vector2&, const Vector2&) {}

void TouchControl::PointerUp(int, const Vector2&) {
  if (pointers_ > 0) --pointers_;
}

void TouchControl::OnEnable() {
  if (auto* s = InputSystem::Get()) s->AddControl(this);
}

void TouchControl::OnDisable() {
  if (auto* s = InputSystem::Get()) s->RemoveControl(this);
  // Clears held pointers and latches, so the control does not come back pressed when enabled
  // again.
  ReleaseAll();
}

}  // namespace sl
