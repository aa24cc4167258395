#pragma once
// Starts an asynchronous load of a scene by build index as soon as it is created, under the
// loading screen when there is one.
#include "engine/core/Component.h"

namespace sl::game {

class SceneTransitioner : public Component {
  SL_OBJECT(SceneTransitioner, Component)

 public:
  int sceneToTransitionTo = 0;  // build index of the scene to load

  void Awake() override;
  void Transition();
};

}  // namespace sl::game
