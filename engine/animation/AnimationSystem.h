#pragma once
// Advances every live, enabled animator once a frame after delayed calls and sequences, and
// after navigation (order 10): state machines, events, behaviours, poses, root motion, IK.
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/Subsystem.h"

namespace sl {

class Animator;

class AnimationSystem : public Subsystem {
 public:
  int order() const override { return 20; }
  void AfterUpdate(float dt) override;

  // Called by each animator when it wakes; an animator is listed once.
  void Add(Animator* animator);
  // Animators listed and still alive.
  int animatorCount() const;

 private:
  std::vector<ObjectRef<Animator>> animators_;
};

}  // namespace sl
