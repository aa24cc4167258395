#pragma once
// A sign that faces the main camera every frame, mirrored on x so it reads the right way round.
#include "engine/core/Component.h"

namespace sl::game {

class LookAtCamera : public Component {
  SL_OBJECT(LookAtCamera, Component)

 public:
  void Start() override;
  void Update() override;
};

}  // namespace sl::game
