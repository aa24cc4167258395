/*
 * Polls for a barrel that has been set off and runs its explosion once. SetOff just raises a flag,
 * so its caller returns before anything blows up. The next Update draws the delay, counts the
 * barrel and starts the Explode coroutine, which does the damage and finally destroys the object.
 */
#include "game/ai/ExplosiveBarrelScript.h"

#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/links/GameController.h"
#include "game/progress/GameManager_Korvid.h"
#include "game/weapon/Blast.h"
#include "game/weapon/LevelControl.h"

namespace sl::game {

void ExplosiveBarrelScript::Reflect(TypeBuilder<ExplosiveBarrelScript>& t) {
  t.Field("randomTime", &ExplosiveBarrelScript::randomTime)
      .Field("routineStarted", &ExplosiveBarrelScript::routineStarted)
      .Field("explode", &ExplosiveBarrelScript::explode)
      .Field("explosionPrefab", &ExplosiveBarrelScript::explosionPrefab)
      .Field("destroyedBarrelPrefab", &ExplosiveBarrelScript::destroyedBarrelPrefab)
      .Field("minTime", &ExplosiveBarrelScript::minTime)
      .Field("maxTime", &ExplosiveBarrelScript::maxTime)
      .Field("explosionRadius", &ExplosiveBarrelScript::explosionRadius)
      .Field("explosionForce", &ExplosiveBarrelScript::explosionForce)
      .Field("bulletDamage", &ExplosiveBarrelScript::bulletDamage);
}

void ExplosiveBarrelScript::Update() {
  // explode stays true during the delay, so routineStarted is what prevents a second coroutine and
  // a second count.
  if (!explode || routineStarted) return;
  routineStarted = true;
  // The delay is drawn once, when it is needed, so that standing barrels leave the game's
  // random numbers alone.
  randomTime = Random::Range(minTime, maxTime);
  StartCoroutine(Explode());
  if (GameManager_Korvid* scores = GameManager_Korvid::instance) ++scores->BarelCount;
  if (LevelControl* level = GameController::Get<LevelControl>()) level->BarrelExploded();
}

Coroutine ExplosiveBarrelScript::Explode() {
  co_await WaitForSeconds(randomTime);
  // Read after the wait, so a barrel moved during the delay explodes where it is now.
  Vector3 here = transform()->position();
  if (destroyedBarrelPrefab) destroyedBarrelPrefab->Instantiate(here, transform()->rotation());

  Blast::OfProp(here, explosionRadius, explosionForce, bulletDamage, gameObject()).Explode();

  RaycastHit ground;
  // With no ground found within kGroundRay just this effect is left out; the blast has already
  // happened. The effect's forward axis points along the surface normal, so it follows slopes.
  if (explosionPrefab && Blast::GroundBelow(here, kGroundRay, gameObject(), ground))
    explosionPrefab->Instantiate(ground.point, Quaternion::LookRotation(ground.normal));
  Object::Destroy(gameObject());
}

}  // namespace sl::game
