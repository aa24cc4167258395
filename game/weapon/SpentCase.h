#pragma once
// A spent case thrown out of the rifle: it leaves with a sideways kick and a spin and is gone
// after lifeTime seconds.
#include "engine/core/Component.h"

namespace sl::game {

class SpentCase : public Component {
  SL_OBJECT(SpentCase, Component)

 public:
  Vector3 ejectVelocity{1.8f, 1.2f, 0.2f};  // in the case's own axes [Units: world per second]
  float spin = 12.0f;                         // [Units: radians per second]
  float lifeTime = 3.0f;                      // [Units: s]

  void Start() override;
};

}  // namespace sl::game
