#pragma once
// A component class that also derives from RootMotionReceiver takes its object's root motion:
// the animator then calls its OnAnimatorMove and leaves the transform to it, as applyRootMotion
// would otherwise move it. Example:
//   class EnemyAnimation : public Component, public RootMotionReceiver { ... void OnAnimatorMove() override; };
namespace sl {

class RootMotionReceiver {
 public:
  virtual ~RootMotionReceiver() = default;
};

}  // namespace sl
