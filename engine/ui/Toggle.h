#pragma once
// An on/off switch: a click flips it; onValueChanged runs with the new state. Its graphic (a
// check mark) shows while on; without one it draws itself: a box with a check mark at its left,
// or, styled as a switch, a pill whose knob sits right (on, in checkColor) or left (off).
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace sl {

enum class ToggleStyle { Checkbox, Switch };

class Toggle : public Selectable {
  SL_OBJECT(Toggle, Selectable)

 public:
  ObjectRef<Graphic> graphic;   // enabled while on
  Color boxColor{0.1f, 0.1f, 0.1f, 0.7f};
  Color checkColor{0.95f, 0.75f, 0.3f, 1.0f};
  ToggleStyle style = ToggleStyle::Checkbox;
  UiEventOf<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerUp(const Vector2& screenPoint, const Rect& screen, bool inside) override;
  void Paint(UiPainter& p, const Rect& screen, float alpha, float pixelsPerUnit) override;
  void Start() override;

 private:
  void SyncGraphic();
  bool isOn_ = true;
};

}  // namespace sl
