#pragma once
// Makes the characters that walk to one target spread around it instead of piling onto it:
// when its walker reaches its fixed target (its AutoTarget's entry 0), the character takes a
// place `radius` from the target, each newcomer a golden angle round from the last, and keeps
// to it as the target moves; standing there it turns to face the target. With `shuffle` it
// moves on round the target every so often, to a place a little further round (never across). So zombies crowd a civilian
// from every side and gunmen ring their hostage, and none stays hidden behind them.
#include "engine/core/Component.h"

namespace sl::game {

class AICharacterControl;
class AutoTarget;

class SurroundTarget : public Component {
  SL_OBJECT(SurroundTarget, Component)

 public:
  static constexpr float kGoldenAngle = 137.5f;  // between the places of successive newcomers [Units: degrees]
  static constexpr float kTurnRate = 4.0f;       // facing the target, share of the turn a second
  static constexpr float kPlaceReach = 0.3f;     // stopping distance at its place [Units: world]
  static constexpr float kShuffleStep = 70.0f;   // how far round a shuffle goes [Units: degrees]

  float radius = 1.5f;      // distance kept from the target [Units: world, >= 0]
  bool faceTarget = true;   // standing at its place it turns towards the target
  float shuffle = 0.0f;     // seconds at a place before it moves round to the next; 0: stays [Units: s]

  // It has reached its target (and taken, or is taking, its place).
  bool reached() const { return reached_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  ObjectRef<AICharacterControl> walker_;
  ObjectRef<AutoTarget> steer_;
  ObjectRef<GameObject> place_;
  bool reached_ = false;
  float atPlace_ = 0.0f;  // seconds at the current place
  float yaw_ = 0.0f;      // of the place round the target [Units: degrees]
  Transform* FixedTarget() const;
  void TakePlace(Transform* target);
  // The place at yaw_ round the target, `radius` from it.
  Vector3 Place() const;
};

}  // namespace sl::game
