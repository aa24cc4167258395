#pragma once
// Puts a particle effect back under the parent it started with, at the position it started at,
// 4.3 s after its first frame (effects that were carried off by what they hit come home).
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace sl::game {

class Bulletparticle : public Component {
  SL_OBJECT(Bulletparticle, Component)

 public:
  static constexpr float kReturnDelay = 4.3f;  // seconds after the first frame

  ObjectRef<sl::Transform> Parent;  // the parent at the first frame
  Vector3 Transform;                // the world position at the first frame

  void Start() override;
  // Re-parents (keeping the world placement) and moves back to the recorded position.
  void ReturnHome();
};

}  // namespace sl::game
