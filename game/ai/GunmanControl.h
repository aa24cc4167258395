#pragma once
// A gunman (terrorist or attacker) walks to his target (his AutoTarget's entry 0, the hostage)
// with his walker while his state machine keeps to its starting, unalerted state; he sets off
// when the player takes up the firing position, not while the briefing is read. Reaching the
// target (his SurroundTarget then gives him a guard place round it) he starts the director's
// fear sequence: in the hostage mission the execution follows. Once alerted (a hit, a heard shot, a neighbour or the mission alarm moves
// his machine on) the walker stops for good and he fights the player as a soldier does.
#include <memory>

#include "engine/core/Component.h"

namespace sl::game {

class AICharacterControl;
class AutoTarget;
class State;
class StateController;
class SurroundTarget;

class GunmanControl : public Component {
  SL_OBJECT(GunmanControl, Component)

 public:
  bool started = false;             // the player is in place: he walks
  bool reached = false;             // he has reached his target
  bool fighting = false;            // alerted: the state machine runs him

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  ObjectRef<StateController> controller_;
  ObjectRef<AICharacterControl> walker_;
  ObjectRef<AutoTarget> steer_;
  ObjectRef<SurroundTarget> surround_;
  std::shared_ptr<State> startState_;
  void StartFighting();
};

}  // namespace sl::game
