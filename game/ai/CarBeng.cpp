/*
 * Wrecks a car once after StartBeng is set. Update consumes the flag and starts two coroutines
 * side by side: Zelmin throws the parts, swaps the materials and later lights the fire, while
 * Explode waits its own time and sets off the blast. routineStarted is set on the first run and
 * not cleared here, so the car is also counted just once.
 */
#include "game/ai/CarBeng.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/progress/GameManager_Korvid.h"
#include "game/weapon/Blast.h"

namespace sl::game {

void CarBeng::Reflect(TypeBuilder<CarBeng>& t) {
  t.Field("bengMaterial", &CarBeng::bengMaterial)
      .Field("MaterialBody", &CarBeng::MaterialBody)
      .Field("CarBody", &CarBeng::CarBody)
      .Field("AllWheel", &CarBeng::AllWheel)
      .Field("Particle", &CarBeng::Particle)
      .Field("StartBeng", &CarBeng::StartBeng)
      .Field("direction", &CarBeng::direction)
      .Field("CarBodyF", &CarBeng::CarBodyF)
      .Field("AllWheelF", &CarBeng::AllWheelF)
      .Field("randomTime", &CarBeng::randomTime)
      .Field("routineStarted", &CarBeng::routineStarted)
      .Field("explode", &CarBeng::explode)
      .Field("Bengbig", &CarBeng::Bengbig)
      .Field("minTime", &CarBeng::minTime)
      .Field("maxTime", &CarBeng::maxTime)
      .Field("explosionRadius", &CarBeng::explosionRadius)
      .Field("explosionForce", &CarBeng::explosionForce)
      .Field("bulletDamage", &CarBeng::bulletDamage)
      .Method("Restart", &CarBeng::Restart);
}

void CarBeng::Update() {
  if (!StartBeng) return;
  StartBeng = false;
  // A second hit before the component has switched itself off would blow the wreck up again.
  if (routineStarted) return;
  routineStarted = true;
  StartCoroutine(Zelmin());
  StartCoroutine(Explode());
  if (GameManager_Korvid* scores = GameManager_Korvid::instance) ++scores->CarCount;
}

void CarBeng::Restart() { SceneManager::LoadScene(kRestartScene); }

void CarBeng::Throw(Rigidbody* part, float impulse) const {
  if (!part) return;
  // Loose first: a kinematic body takes no push.
  part->SetIsKinematic(false);
  // A zero direction has no heading to normalise; the part is still released but gets no push.
  if (direction.sqrMagnitude() > 0.0f) Blast::LimitedImpulse(part, direction.normalized() * impulse);
}

Coroutine CarBeng::Zelmin() {
  for (const ObjectRef<Rigidbody>& wheel : AllWheel) Throw(wheel.get(), AllWheelF);
  for (const ObjectRef<Rigidbody>& part : CarBody) Throw(part.get(), CarBodyF);
  // The shared material is one asset used by all the parts, so changing it at run time would alter
  // every wreck that uses it.
  if (bengMaterial)
    for (const ObjectRef<GameObject>& go : MaterialBody)
      if (go)
        if (Renderer* r = go->GetComponent<Renderer>()) r->SetSharedMaterial(bengMaterial);
  co_await WaitForSeconds(kFireDelay);
  if (GameObject* fire = Particle.get()) fire->SetActive(true);
  SetEnabled(false);
}

Coroutine CarBeng::Explode() {
  // Counted from the same moment as kFireDelay in Zelmin, so either the blast or the fire can come
  // first, depending on randomTime.
  co_await WaitForSeconds(randomTime);
  // Read after the wait, so the blast is centred where the car is by then.
  Vector3 here = transform()->position();
  Blast::OfProp(here, explosionRadius, explosionForce, bulletDamage, gameObject()).Explode();
}

}  // namespace sl::game
