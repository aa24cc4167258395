#pragma once
// A button: a press that goes up over it is a click, which runs onClick once (its bound calls
// in order, then the listeners added in code).
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace sl {

class Button : public Selectable {
  SL_OBJECT(Button, Selectable)

 public:
  UiEvent onClick;

  // Clicks the button as a person would (nothing when not interactable).
  void Press();
  void OnPointerUp(const Vector2& screenPoint, const Rect& screen, bool inside) override;
};

}  // namespace sl
