#include "game/weapon/GasTankScript.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/weapon/HitCheck.h"
#include "game/links/GameController.h"
#include "game/weapon/Explosive.h"
#include "game/weapon/ShotHearing.h"
#include "game/weapon/TargetScript.h"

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
      s->loop = true;
      s->Play();
    }
  }
  explosionTimer -= Time::deltaTime;
  if (explosionTimer <= 0.0f) Burst();
}

void GasTankScript::Burst() {
  burst_ = true;
  Vector3 centre = transform()->position();
  Collider* own = GetComponent<Collider>();
  for (Collider* c : Physics::OverlapSphere(centre, radius)) {
    if (!c || c == own) continue;
    GameObject* go = c->gameObject();
    if (Rigidbody* rb = c->attachedRigidbody()) rb->AddExplosionForce(power, centre, radius, 1.0f);
    if (go->CompareTag("Enemy") || go->CompareTag("UfoEnemy")) {
      if (HitCheck* zone = c->GetComponent<HitCheck>())
        zone->HitCallback(c->transform()->position(), (c->transform()->position() - centre).normalized(), damage, c);
    } else if (go->CompareTag("GasTank")) {
      if (GasTankScript* other = go->GetComponent<GasTankScript>(); other && !other->isHit) {
        other->isHit = true;
        other->explosionTimer = 0.05f;
      }
    } else if (go->CompareTag("Target")) {
      if (TargetScript* t = go->GetComponent<TargetScript>()) t->isHit = true;
    } else if (go->CompareTag("ExplosiveBarrel") || go->CompareTag("CarBeng")) {
      if (Explosive* e = go->GetComponent<Explosive>()) e->SetOff();
    }
  }
  if (ShotHearing* hearing = GameController::Get<ShotHearing>()) hearing->RootAlertNearby(centre);
  if (burstEffect) burstEffect->Instantiate(centre, Quaternion::identity);
  else ParticleSystem::Spawn(ParticlePreset::Explosion, centre, Quaternion::identity);
  if (burstSound) AudioSource::PlayClipAtPoint(burstSound, centre);
  Object::Destroy(gameObject());
}

}  // namespace sl::game
