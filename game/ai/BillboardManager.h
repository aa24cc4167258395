#pragma once
// Keeps a floating sign turned towards the main camera.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace sl {
class Camera;
}

namespace sl::game {

class BillboardManager : public Component {
  SL_OBJECT(BillboardManager, Component)

 public:
  ObjectRef<Camera> m_Camera;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace sl::game
