/*
 * Casts the aim ray each frame and keeps the result for aim queries and shots. TrackAim sets
 * HitBullet and hitCollider_ together; Shoot refreshes them, acts on the struck collider, then
 * reports the noise and vibrates even after a miss. Slow motion is a coroutine that changes the
 * global time scale, and its running count lets OnDisable restore normal time.
 */
#include "game/weapon/PlayerShooting.h"

#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/services/Device.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/links/GameController.h"
#include "game/weapon/HitCheck.h"

namespace sl::game {

void PlayerShooting::Reflect(TypeBuilder<PlayerShooting>& t) {
  t.Field("shotOrigin", &PlayerShooting::shotOrigin)
      .Field("shotMask", &PlayerShooting::shotMask)
      .Field("weaponRange", &PlayerShooting::weaponRange)
      .Field("bulletDamage", &PlayerShooting::bulletDamage)
      .Field("HolePosition", &PlayerShooting::HolePosition)
      .Field("shotEffect", &PlayerShooting::shotEffect)
      .Field("fleshEffect", &PlayerShooting::fleshEffect)
      .Field("vibrator", &PlayerShooting::vibrator)
      .Method("Shoot", &PlayerShooting::Shoot)
      .Method("PlayerDead", &PlayerShooting::PlayerDead);
}

void PlayerShooting::Awake() {
  instance = this;
  alertManagement = GameController::Ref<ShotHearing>();
}

// The saved setting replaces the field's scene value; with nothing saved, vibration is off.
void PlayerShooting::Start() { vibrator = PlayerPrefs::GetInt("ToggleVibration", 0) == 1; }

void PlayerShooting::Update() { TrackAim(); }

void PlayerShooting::TrackAim() {
  // Both results are cleared first, so a ray that misses or an absent origin leaves no old target
  // behind.
  HitBullet = RaycastHit{};
  hitCollider_.reset();
  Transform* o = shotOrigin.get();
  if (!o) return;
  RaycastHit hit;
  if (Physics::Raycast(o->position(), o->forward(), hit, weaponRange, shotMask.value)) {
    HitBullet = hit;
    hitCollider_ = hit.collider;
  }
}

Collider* PlayerShooting::aimCollider() const { return hitCollider_.get(); }

void PlayerShooting::Shoot() {
  // The aim is taken again here, so a shot goes where the rifle points after this frame's look.
  TrackAim();
  Transform* o = shotOrigin.get();
  ++shotsFired;
  if (Collider* c = hitCollider_.get()) {
    HitCheck* zone = c->GetComponent<HitCheck>();
    if (zone) ++shotsOnTarget;
    // A zone marked Ufo counts as on target but gets no callback; like a collider without a zone,
    // it goes on to the tag test.
    if (zone && !zone->Ufo) {
      // The puff first: the zone's owner may fall apart or go in the call.
      if (fleshEffect) fleshEffect->Instantiate(HitBullet.point, Quaternion::LookRotation(HitBullet.normal));
      zone->HitCallback(HitBullet.point, o ? o->forward() : Vector3::forward, bulletDamage, c);
    } else if (c->CompareTag("CarBeng") || c->CompareTag("ExplosiveBarrel")) {
      StartCoroutine(SlowMotion());
    }
    if (shotEffect) {
      // The effect appears at HolePosition, or at the shot origin when that is unset, and is
      // turned towards the point of impact.
      Transform* at = HolePosition ? HolePosition.get() : o;
      Vector3 p = at ? at->position() : HitBullet.point;
      if (GameObject* fx = shotEffect->Instantiate(p, Quaternion::identity)) fx->transform()->LookAt(HitBullet.point);
    }
  }
  // An alert manager made after the player is found at its first shot.
  if (!alertManagement) alertManagement = GameController::Ref<ShotHearing>();
  // The noise is reported at the shot origin, not at the point of impact.
  if (ShotHearing* alert = alertManagement.get(); alert && o) alert->RootAlertNearby(o->position());
  if (vibrator) Device::Get().Vibrate();
}

void PlayerShooting::PlayerDead() {}

// The waits run in scaled time, so they last longer in real time: 0.2 at scale 0.6 takes about
// 0.33 s and 0.05 at 0.4 about 0.13 s, some 0.46 s together.
Coroutine PlayerShooting::SlowMotion() {
  ++slowMotionRunning_;
  Time::timeScale = kSlowScale1;
  co_await WaitForSeconds(kSlowWait1);
  Time::timeScale = kSlowScale2;
  co_await WaitForSeconds(kSlowWait2);
  Time::timeScale = 1.0f;
  --slowMotionRunning_;
}

void PlayerShooting::OnDisable() {
  // Sequences stop with the object; time must not stay slowed.
  if (slowMotionRunning_ > 0) {
    // A stopped sequence never reaches its own decrement, so the count is cleared here.
    slowMotionRunning_ = 0;
    Time::timeScale = 1.0f;
  }
}

void PlayerShooting::OnDestroy() {
  // Another component may have taken over instance in its Awake, and that entry must survive this
  // one's end.
  if (instance.get() == this) instance.reset();
}

}  // namespace sl::game
