#pragma once
// Aims a two-axis part (a head, a turret, the player's body and rifle) at a target once, when
// the object is first activated: targetY turns about its vertical axis and targetX tilts about
// its horizontal axis, each keeping the rest of the local rotation it had.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "game/weapon/AimPart.h"

namespace sl::game {

class LookCordinat : public Component, public AimPart {
  SL_OBJECT(LookCordinat, Component)

 public:
  ObjectRef<Transform> target;   // what to aim at; none leaves both parts as they are
  ObjectRef<Transform> targetX;  // the part that tilts (pitch)
  ObjectRef<Transform> targetY;  // the part that turns (yaw)
  Quaternion StaticRotY;         // targetY's local rotation before the aim
  Quaternion StaticRotX;         // targetX's local rotation before the aim

  // The target from now on (the aim itself was taken when the object was first activated).
  void SetAimTarget(Transform* t) override { target = t; }

  void Awake() override;
};

}  // namespace sl::game
