#pragma once
// A tracer streak: leaves the gun it was made on and flies straight along its forward axis.
#include "engine/core/Component.h"

namespace sl::game {

class ShotTracer : public Component {
  SL_OBJECT(ShotTracer, Component)

 public:
  float speed = 250.0f;  // [Units: world/s]

  void Start() override;
  void Update() override;
};

}  // namespace sl::game
