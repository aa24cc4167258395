/*
 * Update polls isHit, which other code has to set. Once it is seen, the venting effects start a
 * single time and explosionTimer counts down; when it reaches zero, Burst fills a Blast from the
 * fields, explodes it, leaves an effect and a sound behind and destroys the tank. venting_ and
 * burst_ make each stage happen once.
 */
#include "game/weapon/GasTankScript.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/weapon/Blast.h"

namespace sl::game {

void GasTankScript::Reflect(TypeBuilder<GasTankScript>& t) {
  t.Field("isHit", &GasTankScript::isHit)
      .Field("explosionTimer", &GasTankScript::explosionTimer)
      .Field("radius", &GasTankScript::radius)
      .Field("power", &GasTankScript::power)
      .Field("damage", &GasTankScript::damage)
      .Field("ventEffect", &GasTankScript::ventEffect)
      .Field("burstEffect", &GasTankScript::burstEffect)
      .Field("audioSource", &GasTankScript::audioSource)
      .Field("ventSound", &GasTankScript::ventSound)
      .Field("burstSound", &GasTankScript::burstSound);
}

void GasTankScript::Awake() {
  if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void GasTankScript::Update() {
  if (!isHit || burst_) return;
  if (!venting_) {
    venting_ = true;
    if (ParticleSystem* p = ventEffect.get()) p->Play();
    if (AudioSource* s = audioSource.get(); s && ventSound) {
      s->clip = ventSound;
      // Looped because the venting lasts as long as the timer, whatever the length of the clip.
      s->loop = true;
      s->Play();
    }
  }
  // Counting starts in the same frame as the venting, so a timer of zero or less bursts as soon as
  // the hit is noticed.
  explosionTimer -= Time::deltaTime;
  if (explosionTimer <= 0.0f) Burst();
}

void GasTankScript::Burst() {
  burst_ = true;
  Vector3 centre = transform()->position();
  Blast blast;
  blast.centre = centre;
  blast.radius = radius;
  blast.damage = damage;
  blast.bodyForce = power;
  blast.bodyUpwards = kPushUpwards;
  blast.setsOffCars = true;
  blast.setsOffFreshTanksOnly = true;
  blast.source = gameObject();
  blast.Explode();
  if (burstEffect) burstEffect->Instantiate(centre, Quaternion::identity);
  else ParticleSystem::Spawn(ParticlePreset::Explosion, centre, Quaternion::identity);
  // Played at a point because audioSource, when taken from the tank itself, goes away with it.
  if (burstSound) AudioSource::PlayClipAtPoint(burstSound, centre);
  Object::Destroy(gameObject());
}

}  // namespace sl::game
