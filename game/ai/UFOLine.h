#pragma once
// Takes the fleeing alien aboard the UFO. Its root collider meets the "UFOLINE" trigger at the
// UFO's approach point: a second later the alien stops walking and glides along the boarding
// line to its end in `speed` seconds. Meeting the "UFOLINEEND" trigger there while fleeing, the
// alien is gone, the director sounds the alarm and the player dies: the alien escaped.
#include "game/weapon/HealthManager.h"

namespace sl {
class NavMeshAgent;
class Rigidbody;
}  // namespace sl

namespace sl::game {

class UFOLine : public HealthManager {
  SL_OBJECT(UFOLine, HealthManager)

 public:
  static constexpr float kBoardDelay = 1.0f;  // from the approach trigger to the glide [Units: s]

  ObjectRef<NavMeshAgent> agent;  // the alien's agent (found among its children)
  float speed = 12.0f;            // the glide's duration, not a speed [Units: s, >= 0]
  ObjectRef<Rigidbody> rigid;     // the alien's root body

  // Begins the glide: the walker and the agent stop, the body follows the transform.
  void OnStart();
  // Moves `target` in a straight line to `position` over timeToMove seconds (at once for 0).
  void MoveToPosition(Transform* target, Vector3 position, float timeToMove);

  void Start() override;
  void OnTriggerEnter(Collider* other) override;

 private:
  Coroutine Glide(ObjectRef<Transform> target, Vector3 position, float timeToMove);
  // The alien reached the end of the line.
  void Escape();
};

}  // namespace sl::game
