/*
 * Holds an on/off state, flips it on a click and shows it. A release over the control goes through
 * SetIsOn, which stores the state, updates the graphic and only then tells the listeners. Paint
 * draws the control itself only when no graphic is set.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/UiPainter.h"

namespace sl {

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
  t.Field("isOn", &Toggle::isOn_)
      .Field("graphic", &Toggle::graphic)
      .Field("boxColor", &Toggle::boxColor)
      .Field("checkColor", &Toggle::checkColor)
      .Enum("style", &Toggle::style, {{"Checkbox", ToggleStyle::Checkbox}, {"Switch", ToggleStyle::Switch}})
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SyncGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  SyncGraphic();
}

void Toggle::SetIsOn(bool on) {
  // Setting the state it already has raises no event, so two toggles that set each other to the
  // same state do not call back and forth forever.
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(isOn_);
}

// Content can load isOn_ directly, bypassing the setters, so the graphic is matched to it here,
// without an event.
void Toggle::Start() { SyncGraphic(); }

void Toggle::OnPointerUp(const Vector2&, const Rect&, bool inside) {
  // Sliding off before letting go cancels the click.
  if (inside && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Paint(UiPainter& p, const Rect& r, float alpha, float) {
  if (graphic.get()) return;  // drawn by its graphic
  auto fade = [&](Color c) {
    c = c * StateColor();
    c.a *= alpha;
    return c;
  };
  float side = Mathf::Min(r.width, r.height);
  if (style == ToggleStyle::Switch) {
    // A pill twice as wide as high, at the left of the rectangle.
    Rect pill{r.x, r.center().y - side * 0.5f, Mathf::Min(r.width, side * 2.0f), side};
    p.FillRect(pill, fade(isOn_ ? checkColor : boxColor), side * 0.5f);
    // The knob is a little smaller than the pill's round end, leaving a rim. In a rectangle 100 by
    // 40 the pill is 80 by 40 and the knob has radius 16.8, centred 20 from the left when off and
    // 60 when on.
    const float knob = side * 0.5f - side * 0.08f;
    Vector2 at{isOn_ ? pill.xMax() - side * 0.5f : pill.x + side * 0.5f, pill.center().y};
    p.FillCircle(at, knob, fade(Color::white));
    return;
  }
  Rect box{r.x, r.center().y - side * 0.5f, side, side};
  p.FillRect(box, fade(boxColor), side * 0.15f);
  if (isOn_) {
    // Shares of the box, y up: b is the low corner of the check mark, where both strokes meet, and
    // c its high right tip.
    Vector2 a{box.x + side * 0.22f, box.y + side * 0.52f};
    Vector2 b{box.x + side * 0.42f, box.y + side * 0.28f};
    Vector2 c{box.x + side * 0.8f, box.y + side * 0.75f};
    p.Line(a, b, fade(checkColor), side * 0.12f);
    p.Line(b, c, fade(checkColor), side * 0.12f);
  }
}

}  // namespace sl
