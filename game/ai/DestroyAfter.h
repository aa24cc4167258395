#pragma once
// Removes its object a while after it starts: short-lived effects such as tracers and bullet holes.
#include "engine/core/Component.h"

namespace sl::game {

class DestroyAfter : public Component {
  SL_OBJECT(DestroyAfter, Component)

 public:
  float lifeTime = 1.0f;  // [Units: s, scaled time]

  void Start() override;
};

}  // namespace sl::game
