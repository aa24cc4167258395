#include "game/ai/RagdollRest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace sl::game {

void RagdollRest::Reflect(TypeBuilder<RagdollRest>& t) {
  t.Field("drag", &RagdollRest::drag)
      .Field("angularDrag", &RagdollRest::angularDrag)
      .Field("restSpeed", &RagdollRest::restSpeed)
      .Field("restSpin", &RagdollRest::restSpin)
      .Field("restTime", &RagdollRest::restTime);
}

void RagdollRest::Start() {
  for (Rigidbody* rb : GetComponentsInChildren<Rigidbody>(true)) {
    if (rb->isKinematic()) continue;
    rb->SetDrag(drag);
    rb->SetAngularDrag(angularDrag);
    bones_.emplace_back(rb);
  }
}

void RagdollRest::FixedUpdate() {
  bool asleep = true, resting = true;
  for (const ObjectRef<Rigidbody>& ref : bones_) {
    Rigidbody* rb = ref.get();
    if (!rb || rb->isKinematic() || rb->IsSleeping()) continue;
    asleep = false;
    if (rb->velocity().sqrMagnitude() > restSpeed * restSpeed ||
        rb->angularVelocity().sqrMagnitude() > restSpin * restSpin) {
      resting = false;
      break;
    }
  }
  if (asleep || !resting) {
    still_ = 0.0f;
    return;
  }
  still_ += Time::fixedDeltaTime;
  if (still_ < restTime) return;
  for (const ObjectRef<Rigidbody>& ref : bones_)
    if (Rigidbody* rb = ref.get(); rb && !rb->isKinematic()) rb->Sleep();
  still_ = 0.0f;
}

}  // namespace sl::game
