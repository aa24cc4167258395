/*
 * Launches the case once in Start, then only watches its speed on each physics step and sends the
 * body to sleep after a quarter second of stillness.
 */
#include "game/weapon/SpentCase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace sl::game {

void SpentCase::Reflect(TypeBuilder<SpentCase>& t) {
  t.Field("ejectVelocity", &SpentCase::ejectVelocity).Field("spin", &SpentCase::spin).Field("lifeTime", &SpentCase::lifeTime)
      .Field("restSpeed", &SpentCase::restSpeed);
}

void SpentCase::Start() {
  if (Rigidbody* rb = GetComponent<Rigidbody>()) {
    rb->SetVelocity(transform()->TransformDirection(ejectVelocity));
    rb->SetAngularVelocity(transform()->forward() * spin);
  }
  Object::Destroy(gameObject(), lifeTime);
}

void SpentCase::FixedUpdate() {
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb || rb->isKinematic() || rb->IsSleeping()) return;
  // A single step at or above restSpeed starts the count again, so a brief slow moment within a
  // bounce does not freeze the case. Comparing squares spares a root.
  still_ = rb->velocity().sqrMagnitude() < restSpeed * restSpeed ? still_ + Time::fixedDeltaTime : 0.0f;
  if (still_ >= 0.25f) {
    rb->Sleep();
    still_ = 0.0f;
  }
}

}  // namespace sl::game
