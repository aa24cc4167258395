/*
 * Shows or hides an overlay by changing alpha and raycast blocking together, so a hidden overlay
 * takes no touches. Without a linked group both switches do nothing.
 */
#include "game/ads/StartPanelOverlay.h"

#include "engine/ui/CanvasGroup.h"

namespace sl::game {

void StartPanelOverlay::Reflect(TypeBuilder<StartPanelOverlay>& t) {
  t.Field("_CanvasGroup", &StartPanelOverlay::_CanvasGroup);
  t.Method("CanvasFalse", &StartPanelOverlay::CanvasFalse);
  t.Method("CanvasTrue", &StartPanelOverlay::CanvasTrue);
}

void StartPanelOverlay::Awake() { instance = this; }

void StartPanelOverlay::OnDestroy() {
  // A second overlay may have woken and taken the pointer already, so it is cleared only by the
  // one it still names.
  if (instance == this) instance = nullptr;
}

void StartPanelOverlay::CanvasFalse() {
  if (CanvasGroup* g = _CanvasGroup.get()) {
    g->alpha = 0.0f;
    g->blocksRaycasts = false;
  }
}

void StartPanelOverlay::CanvasTrue() {
  if (CanvasGroup* g = _CanvasGroup.get()) {
    g->alpha = 1.0f;
    g->blocksRaycasts = true;
  }
}

}  // namespace sl::game
