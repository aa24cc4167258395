#pragma once
// Spreads an alert from a hit soldier to the soldiers close around it.
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"

namespace sl::game {

class NearEnemy : public Component {
  SL_OBJECT(NearEnemy, Component)

 public:
  float alertRadius = 6.0f;       // [Units: world]
  LayerMask alertMask = 1 << 12;  // the soldiers' alert layer

  // Near-alerts each soldier whose collider lies within alertRadius, in the order found, up to
  // the first collider whose root is not a live soldier.
  void AlertNear();
};

}  // namespace sl::game
