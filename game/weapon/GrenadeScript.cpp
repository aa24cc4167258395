/*
 * Awake draws the throw force and Start applies it along the forward axis. The first impact with
 * something other than the player sets fuseLit_, raises the drag and starts the Fuse coroutine,
 * which waits and then calls Explode to spawn the effect, run a Blast and destroy the grenade.
 * Until fuseLit_ is set, Update watches lifeTime instead.
 */
#include "game/weapon/GrenadeScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapon/Blast.h"

namespace sl::game {

void GrenadeScript::Reflect(TypeBuilder<GrenadeScript>& t) {
  t.Field("grenadeTimer", &GrenadeScript::grenadeTimer)
      .Field("explosionPrefab", &GrenadeScript::explosionPrefab)
      .Field("radius", &GrenadeScript::radius)
      .Field("power", &GrenadeScript::power)
      .Field("minimumForce", &GrenadeScript::minimumForce)
      .Field("maximumForce", &GrenadeScript::maximumForce)
      .Field("throwForce", &GrenadeScript::throwForce)
      .Field("impactSound", &GrenadeScript::impactSound)
      .Field("lifeTime", &GrenadeScript::lifeTime)
      .Field("landingDrag", &GrenadeScript::landingDrag);
}

void GrenadeScript::Awake() { throwForce = Random::Range(minimumForce, maximumForce); }

void GrenadeScript::Start() {
  thrownAt_ = Time::time;
  if (Rigidbody* rb = GetComponent<Rigidbody>()) rb->AddForce(transform()->forward() * throwForce);
}

void GrenadeScript::Update() {
  // A lit fuse ends this check, so an impact at 29 s still gets its full 5 s and explodes at 34 s.
  // A lifeTime of zero or less turns the removal off.
  if (!fuseLit_ && lifeTime > 0.0f && Time::time - thrownAt_ >= lifeTime) Object::Destroy(gameObject());
}

void GrenadeScript::OnCollisionEnter(const Collision& collision) {
  // The body's object is preferred, since the collider struck may sit on a child that lacks the
  // tag.
  GameObject* struck = collision.rigidbody ? collision.rigidbody->gameObject() : collision.gameObject;
  if (struck && struck->CompareTag("Player")) {
    Debug::LogWarning("Collides with player");
    // Only this pair of colliders is ignored from now on; touching another collider of the player
    // comes through here again. Returning early leaves sound, fuse and drag untouched.
    if (Collider* own = GetComponent<Collider>(); own && collision.collider) Physics::IgnoreCollision(collision.collider, own);
    return;
  }
  // Comes before the fuse check so that later bounces are heard too.
  if (AudioSource* s = impactSound.get()) s->Play();
  // Every impact would start a fuse of the same length; the first one to run out is the one
  // that counts, so the first impact's fuse is the only one kept.
  if (fuseLit_) return;
  fuseLit_ = true;
  // It hits the ground far faster than a thrown grenade would: it must not roll on for the fuse.
  if (Rigidbody* rb = GetComponent<Rigidbody>()) {
    rb->SetDrag(landingDrag);
    rb->SetAngularDrag(landingDrag);
  }
  StartCoroutine(Fuse());
}

Coroutine GrenadeScript::Fuse() {
  co_await WaitForSeconds(grenadeTimer);
  Explode();
}

void GrenadeScript::Explode() {
  if (exploded_) return;
  exploded_ = true;
  Vector3 here = transform()->position();
  RaycastHit ground;
  // The effect is turned to face along the surface normal. With no ground in reach it is left out,
  // but the blast below still goes off at the grenade's own position.
  if (explosionPrefab && Blast::GroundBelow(here, kGroundRay, gameObject(), ground))
    explosionPrefab->Instantiate(ground.point, Quaternion::LookRotation(ground.normal));

  Blast blast;
  blast.centre = here;
  blast.radius = radius;
  blast.damage = kDamage;
  // With the default power of 350 this is 1750, and the enemy force below is 3500.
  blast.bodyForce = power * kBodyPushFactor;
  blast.bodyUpwards = kPushUpwards;
  blast.enemyForce = power * kEnemyPushFactor;
  blast.setsOffCars = true;
  blast.source = gameObject();
  blast.Explode();
  Object::Destroy(gameObject());
}

}  // namespace sl::game
