#pragma once
// A two-axis part on the player object that aims at a target (LookCordinat implements it): the
// kill camera hands it the opening view's target when play begins.

namespace sl {
class Transform;
}

namespace sl::game {

class AimPart {
 public:
  virtual ~AimPart() = default;
  // The target to aim at from now on.
  virtual void SetAimTarget(Transform* target) = 0;
};

}  // namespace sl::game
