#pragma once
// A gunman (terrorist or attacker) walks to his target (his AutoTarget's entry 0, the hostage)
// with his walker while his state machine keeps to its starting, unalerted state. Reaching the
// target he starts the director's fear sequence (in the hostage mission the execution follows)
// and steps out to a guard place guardRadius from the target, so gunmen who arrive together
// spread around it. Once alerted (a hit, a heard shot, a neighbour or the mission alarm moves
// his machine on) the walker stops for good and he fights the player as a soldier does.
#include <memory>

#include "engine/core/Component.h"

namespace sl::game {

class AICharacterControl;
class AutoTarget;
class State;
class StateController;

class GunmanControl : public Component {
  SL_OBJECT(GunmanControl, Component)

 public:
  static constexpr float kSameSpot = 0.5f;       // closer than this to the target: no way out [Units: world]
  static constexpr float kGoldenAngle = 137.5f;  // between the guard places of gunmen at one spot [Units: degrees]
  static constexpr float kSpotSearch = 3.0f;     // how far a guard place may move onto the mesh [Units: world]

  float guardRadius = 3.0f;         // distance kept from the target on arrival [Units: world, >= 0]
  bool reached = false;             // he has reached his target
  bool fighting = false;            // alerted: the state machine runs him

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  ObjectRef<StateController> controller_;
  ObjectRef<AICharacterControl> walker_;
  ObjectRef<AutoTarget> steer_;
  std::shared_ptr<State> startState_;
  ObjectRef<GameObject> guardSpot_;  // the place he guards, an object of its own
  // The walker's destination is the target itself.
  bool HeadingForTarget() const;
  void StartFighting();
  void TakeGuardPlace(Transform* target);
};

}  // namespace sl::game
