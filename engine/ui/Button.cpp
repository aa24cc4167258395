/*
 * Turns a pointer released over the button into one onClick, unless the button is disabled or not
 * interactable.
 */
#include "engine/ui/Button.h"

namespace sl {

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}

void Button::Press() {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  onClick.Invoke();
}

void Button::OnPointerUp(const Vector2&, const Rect&, bool inside) {
  if (inside) Press();
}

}  // namespace sl
