#pragma once
// The walker of a non-player character: walks its navigation agent towards `target` every
// frame; on arrival (remaining distance within the stopping distance) it stands and, unless it
// is a zombie's, asks the character's AutoTarget for the next destination.
#include "engine/core/Component.h"

namespace sl {
class Animator;
class NavMeshAgent;
}  // namespace sl

namespace sl::game {

class AICharacterControl : public Component {
  SL_OBJECT(AICharacterControl, Component)

 public:
  static constexpr float kUfoRunSpeed = 0.8f;  // agent speed towards the UFO [Units: world/s]

  ObjectRef<NavMeshAgent> agent;    // its own agent
  ObjectRef<Transform> target;      // where it walks
  bool Zombi = false;               // arrival does not ask for a new destination
  ObjectRef<Animator> animator;     // gets "Speed" when it has that parameter (own or in children)
  bool setSpeed = true;             // off when another driver animates the character

  // Walks to t at the UFO run speed.
  void SetTargetUfo(Transform* t);
  void SetTarget(Transform* t) { target = t; }
  // The agent has reached the target.
  bool arrived() const { return arrived_; }

  void Awake() override;
  void Update() override;

 private:
  bool arrived_ = false;
};

}  // namespace sl::game
