#pragma once
// The base of the controls a finger or the mouse works (buttons, sliders, toggles): whether it
// can be used, and the tint its target graphic takes when normal, hovered, pressed or disabled.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/input/Rect.h"
#include "engine/math/Color.h"

namespace sl {

class Graphic;
class UiPainter;

class Selectable : public Component {
  SL_OBJECT(Selectable, Component)

 public:
  bool interactable = true;
  ObjectRef<Graphic> targetGraphic;  // tinted by state; the Graphic on the same object if absent
  Color normalColor = Color::white;
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable and every canvas group above lets it be used.
  bool IsInteractable() const;
  bool isPressed() const { return pressCount_ > 0; }
  bool isHovered() const { return hovered_; }
  // The tint of the current state.
  Color StateColor() const;
  Graphic* target() const;

  // Pointer handling, called by the UI system for the pointers that went down on it.
  virtual void OnPointerDown(const Vector2& screenPoint, const Rect& screen) { (void)screenPoint, (void)screen; }
  virtual void OnDrag(const Vector2& screenPoint, const Rect& screen) { (void)screenPoint, (void)screen; }
  // `inside`: the pointer went up over this control.
  virtual void OnPointerUp(const Vector2& screenPoint, const Rect& screen, bool inside) {
    (void)screenPoint, (void)screen, (void)inside;
  }
  // Controls that draw themselves (sliders, toggles).
  virtual void Paint(UiPainter& p, const Rect& screen, float alpha, float pixelsPerUnit) {
    (void)p, (void)screen, (void)alpha, (void)pixelsPerUnit;
  }

 private:
  friend class UiSystem;
  int pressCount_ = 0;
  bool hovered_ = false;
};

}  // namespace sl
