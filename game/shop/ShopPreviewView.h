#pragma once
// The armoury's window onto its preview rifle: while this UI element is shown, the preview
// camera is on and draws into the element's rectangle of the screen (kept in step every frame,
// whatever the screen's shape); hidden, the camera is off.
#include "engine/core/Component.h"

namespace sl {
class Camera;
}

namespace sl::game {

class ShopPreviewView : public Component {
  SL_OBJECT(ShopPreviewView, Component)

 public:
  ObjectRef<Camera> previewCamera;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Fit();
};

}  // namespace sl::game
