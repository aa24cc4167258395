#pragma once
// Walking destinations of non-player characters (civilians, police, UFO aliens, zombies):
// entry 0 of `autotarget` is the fixed target, entries 1.. are wander points. Civilians wander
// between random wander points; aliens wait 1.5 s at each and move on; police, on arrival,
// turn their chest towards Target late in every frame.
#include <vector>

#include "engine/core/Component.h"

namespace sl {
class Animator;
}

namespace sl::game {

class AICharacterControl;

class AutoTarget : public Component {
  SL_OBJECT(AutoTarget, Component)

 public:
  static constexpr float kUfoRunDelay = 1.5f;      // seconds an alien waits at a wander point
  static constexpr float kUfoStoppingDistance = 0.1f;

  std::vector<ObjectRef<Transform>> autotarget;    // [0] the fixed target, [1..] wander points
  bool Zombie = false;
  bool UFO = false;
  bool Civil = false;
  bool Police = false;
  ObjectRef<AICharacterControl> aiCharacterControl;  // its own walker
  Vector3 Offset;                                    // extra chest rotation [Units: Euler degrees]
  ObjectRef<Transform> Target;                       // what the chest turns to
  ObjectRef<Animator> anim;                          // own animator (police)
  ObjectRef<Transform> chest;                        // the chest bone (police)
  bool chest_Bool = false;                           // chest aiming is on

  // On arrival: a civilian picks a new wander point, an alien runs on after a wait, police aim.
  void targetAuto();
  // Walks to a random wander point.
  void UfoRun();
  // Sends the walker to entry 0 at the UFO run speed; zombi marks it a zombie-like runner.
  void SetTargetUfo(bool zombi);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  // A uniform wander point (entry 1..count-1), or nullptr when the list has none.
  Transform* RandomWanderPoint() const;
};

}  // namespace sl::game
