/*
 * Keeps a slider's value inside its limits and turns pointer positions into values and values into
 * drawing. A press or drag becomes a share of the length, which passes through SetNormalizedValue
 * and SetValue to Clean, then to the fill's anchors, and listeners run last. Every change of
 * direction handling has to be made in SetFromPoint, SyncFill and Paint alike, since each has its
 * own switch over it.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace sl {

void Slider::Reflect(TypeBuilder<Slider>& t) {
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value_)
      .Enum("direction", &Slider::direction,
            {{"LeftToRight", SliderDirection::LeftToRight}, {"RightToLeft", SliderDirection::RightToLeft},
             {"BottomToTop", SliderDirection::BottomToTop}, {"TopToBottom", SliderDirection::TopToBottom}})
      .Field("trackColor", &Slider::trackColor)
      .Field("fillColor", &Slider::fillColor)
      .Field("handleColor", &Slider::handleColor)
      .Field("fillRect", &Slider::fillRect)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Method("SetValue", &Slider::SetValue);
}

// The limits are sorted first, so minValue may be the larger one: with minValue 10 and maxValue 0
// the value still clamps to 0..10, while the shares run from 10 down, 0.25 giving 7.5.
float Slider::Clean(float v) const {
  float lo = Mathf::Min(minValue, maxValue), hi = Mathf::Max(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = Mathf::Round(v);
  return v;
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clean(v);
  SyncFill();
}

void Slider::SetValue(float v) {
  float old = value_;
  SetValueWithoutNotify(v);
  // Compares the cleaned values, so dragging within the same whole number raises no event. The
  // value and the fill are already up to date when listeners run.
  if (value_ != old) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // Equal limits leave no range to divide by, so the share is 0 and the slider looks empty.
  return maxValue == minValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, t)); }

// Reflect exposes value_ directly, so a value from content has not been through Clean. This cleans
// it and lines up the fill without raising the event.
void Slider::Awake() { SetValueWithoutNotify(value_); }

// Measures from the end where the slider starts. With r.x 100 and width 200, a press at x 160
// gives (160 - 100) / 200 = 0.3 for LeftToRight and (300 - 160) / 200 = 0.7 for RightToLeft. A
// rectangle without length gives 0, thus minValue.
void Slider::SetFromPoint(const Vector2& p, const Rect& r) {
  float t = 0.0f;
  switch (direction) {
    case SliderDirection::LeftToRight: t = r.width > 0 ? (p.x - r.x) / r.width : 0.0f; break;
    case SliderDirection::RightToLeft: t = r.width > 0 ? (r.xMax() - p.x) / r.width : 0.0f; break;
    case SliderDirection::BottomToTop: t = r.height > 0 ? (p.y - r.y) / r.height : 0.0f; break;
    case SliderDirection::TopToBottom: t = r.height > 0 ? (r.yMax() - p.y) / r.height : 0.0f; break;
  }
  // A drag may leave the rectangle; the clamp holds the value at the nearer end.
  SetNormalizedValue(Mathf::Clamp01(t));
}

void Slider::OnPointerDown(const Vector2& p, const Rect& r) {
  if (IsInteractable()) SetFromPoint(p, r);
}

void Slider::OnDrag(const Vector2& p, const Rect& r) {
  if (IsInteractable()) SetFromPoint(p, r);
}

// One pair of anchors stays on the starting edge and the other moves with the value: at 0.3,
// RightToLeft spans 0.7 to 1 across. Without a fillRect there is nothing to move, as Paint then
// draws the slider.
void Slider::SyncFill() {
  RectTransform* f = fillRect.get();
  if (!f) return;
  float t = normalizedValue();
  switch (direction) {
    case SliderDirection::LeftToRight: f->anchorMin = {0, 0}; f->anchorMax = {t, 1}; break;
    case SliderDirection::RightToLeft: f->anchorMin = {1 - t, 0}; f->anchorMax = {1, 1}; break;
    case SliderDirection::BottomToTop: f->anchorMin = {0, 0}; f->anchorMax = {1, t}; break;
    case SliderDirection::TopToBottom: f->anchorMin = {0, 1 - t}; f->anchorMax = {1, 1}; break;
  }
}

void Slider::Paint(UiPainter& p, const Rect& r, float alpha, float) {
  if (fillRect.get()) return;  // drawn by its parts
  auto fade = [&](Color c) {
    c = c * StateColor();
    c.a *= alpha;
    return c;
  };
  bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  float t = normalizedValue();
  // Track and handle scale with the side across the slider: a horizontal one 40 pixels high gets a
  // track 12 thick and a handle of radius 18.
  float thick = (horizontal ? r.height : r.width) * 0.3f;
  Rect track = horizontal ? Rect{r.x, r.center().y - thick * 0.5f, r.width, thick}
                          : Rect{r.center().x - thick * 0.5f, r.y, thick, r.height};
  p.FillRect(track, fade(trackColor), thick * 0.5f);
  Rect fill = track;
  Vector2 knob;
  switch (direction) {
    case SliderDirection::LeftToRight: fill.width *= t; knob = {track.x + track.width * t, track.center().y}; break;
    case SliderDirection::RightToLeft:
      // The fill hangs on the far edge, so its near edge is the moving one and carries the handle.
      // On a track from 0 to 200 a share of 0.25 fills 150 to 200, with the handle at 150.
      fill = {track.xMax() - track.width * t, track.y, track.width * t, track.height};
      knob = {fill.x, track.center().y};
      break;
    case SliderDirection::BottomToTop: fill.height *= t; knob = {track.center().x, track.y + track.height * t}; break;
    case SliderDirection::TopToBottom:
      fill = {track.x, track.yMax() - track.height * t, track.width, track.height * t};
      knob = {track.center().x, fill.y};
      break;
  }
  if (t > 0.0f) p.FillRect(fill, fade(fillColor), thick * 0.5f);
  float kr = (horizontal ? r.height : r.width) * 0.45f;
  p.FillCircle(knob, kr, fade(handleColor));
}

}  // namespace sl
