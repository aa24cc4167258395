#pragma once
// The jolt an explosion gives the player's view: when its object appears it shakes the player's
// camera, fully within nearRadius of it, less and less further out and not at all past
// farRadius. Sits on explosion effects.
#include "engine/core/Component.h"

namespace sl::game {

class ExplosionShake : public Component {
  SL_OBJECT(ExplosionShake, Component)

 public:
  float amount = 0.5f;        // jolt size close by [Units: world]
  float seconds = 0.8f;       // how long it shakes [Units: s]
  float nearRadius = 8.0f;    // [Units: world, >= 0]
  float farRadius = 160.0f;   // [Units: world, > nearRadius]

  // The jolt size for a camera this far away [Units: world].
  float AmountAt(float distance) const;

  void Start() override;
};

}  // namespace sl::game
