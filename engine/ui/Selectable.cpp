/*
 * Decides whether a control can be used and which tint it shows. Both answers are worked out on
 * each call from the interactable flag, the canvas groups and the press and hover state, so no
 * stored result can go stale.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace sl {

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("highlightedColor", &Selectable::highlightedColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor);
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(gameObject()); }

Color Selectable::StateColor() const {
  // The order is the priority: a control that is held down while its group locks it shows
  // disabledColor, and one both pressed and hovered shows pressedColor.
  if (!IsInteractable()) return disabledColor;
  if (isPressed()) return pressedColor;
  if (hovered_) return highlightedColor;
  return normalColor;
}

Graphic* Selectable::target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

}  // namespace sl
