/*
 * Holds at most one pending shot and one pending blast, and spreads both from a repeating ping.
 * Reporters only store a position and a flag; the physics queries and messages wait for PingAlert,
 * so a burst of shots costs one spread. AlertNearby and AlertWithin then call each other wave by
 * wave until extraWaves is passed.
 */
#include "game/ai/AlertManagement.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace sl::game {

void AlertManagement::Reflect(TypeBuilder<AlertManagement>& t) {
  t.Field("alertRadius", &AlertManagement::alertRadius)
      .Field("extraWaves", &AlertManagement::extraWaves)
      .Field("alertMask", &AlertManagement::alertMask)
      .Field("current", &AlertManagement::current)
      .Field("blastRadius", &AlertManagement::blastRadius)
      .Field("blastAt", &AlertManagement::blastAt)
      .Field("blastPending", &AlertManagement::blastPending)
      .Field("alert", &AlertManagement::alert);
  t.Method("RootAlertNearby", &AlertManagement::RootAlertNearby).Method("PingAlert", &AlertManagement::PingAlert);
}

void AlertManagement::Start() { InvokeRepeating("PingAlert", kPingPeriod, kPingPeriod); }

void AlertManagement::RootAlertNearby(Vector3 origin) {
  current = origin;
  alert = true;
}

void AlertManagement::BlastNearby(Vector3 where) {
  blastAt = where;
  blastPending = true;
}

void AlertManagement::PingAlert() {
  if (alert) {
    // Cleared before spreading, so a shot reported by a listener meanwhile stays pending for the
    // next ping.
    alert = false;
    AlertNearby(current, current, 0);
  }
  if (blastPending) {
    blastPending = false;
    AlertWithin(blastAt, blastAt, blastRadius, 0);
  }
}

void AlertManagement::AlertNearby(const Vector3& origin, const Vector3& target, int wave) {
  AlertWithin(origin, target, alertRadius, wave);
}

void AlertManagement::AlertWithin(const Vector3& origin, const Vector3& target, float radius, int wave) {
  // With extraWaves 1, waves 0 and 1 run and wave 2 stops here. Colliders already told are not
  // skipped, so the work grows quickly with each extra wave.
  if (wave > extraWaves) return;
  // Held as references because a callback may destroy a collider that is still to come in the
  // list.
  std::vector<ObjectRef<Collider>> found;
  for (Collider* c : Physics::OverlapSphere(origin, radius, alertMask)) found.emplace_back(c);
  for (const ObjectRef<Collider>& ref : found) {
    Collider* c = ref.get();
    if (!c) continue;
    c->SendMessageUpwards("AlertCallback", target, SendMessageOptions::DontRequireReceiver);
    // The centre moves to the listener but target stays the original spot. Later waves use
    // alertRadius, even after a blast.
    if (Collider* still = ref.get()) AlertNearby(still->transform()->position(), target, wave + 1);
  }
}

}  // namespace sl::game
