#pragma once
// A spent case thrown out of the rifle: it leaves with a sideways kick and a spin, is put to
// sleep once it has lain still on the ground for a moment (a case this small would otherwise
// roll on the spot), and is gone after lifeTime seconds.
#include "engine/core/Component.h"

namespace sl::game {

class SpentCase : public Component {
  SL_OBJECT(SpentCase, Component)

 public:
  Vector3 ejectVelocity{1.8f, 1.2f, 0.2f};  // in the case's own axes [Units: world per second]
  float spin = 12.0f;                         // [Units: radians per second]
  float lifeTime = 3.0f;                      // [Units: s]
  float restSpeed = 0.05f;                    // slower than this it lies still [Units: world per second]

  void Start() override;
  void FixedUpdate() override;

 private:
  float still_ = 0.0f;  // seconds below restSpeed
};

}  // namespace sl::game
