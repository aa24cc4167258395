#pragma once
// An overlay the scene's panels switch: invisible and touch-through, or shown and blocking.
#include "engine/core/Component.h"

namespace sl {
class CanvasGroup;
}

namespace sl::game {

class StartPanelOverlay : public Component {
  SL_OBJECT(StartPanelOverlay, Component)

 public:
  static inline StartPanelOverlay* instance = nullptr;

  ObjectRef<CanvasGroup> _CanvasGroup;

  void Awake() override;
  void OnDestroy() override;

  // Alpha 0, touches pass through.
  void CanvasFalse();
  // Alpha 1, touches blocked.
  void CanvasTrue();
};

}  // namespace sl::game
