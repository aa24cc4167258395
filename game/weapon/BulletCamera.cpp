/*
 * Runs the bullet view as a small state machine: Play only arms it, and LateUpdate carries it from
 * Waiting through Following and Holding back to Idle. Play notes the launch count and the frame,
 * from which LateUpdate tells whether the rifle really launched a bullet for this kill. Camera,
 * time scale and physics step are taken over on entering Following and handed back in Finish. The
 * phases are timed in unscaled seconds, so slow motion does not stretch them.
 */
#include "game/weapon/BulletCamera.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/links/GameController.h"
#include "game/progress/PlayerSettings.h"
#include "game/weapon/BulletTrace.h"
#include "game/weapon/LevelView.h"

namespace sl::game {

namespace {
constexpr float kLookAhead = 1.0f;  // the camera looks this far past the bullet [Units: world]
constexpr float kMinSpeed = 1.0f;   // slower than this a bullet keeps its last direction [Units: world/s]
}  // namespace

void BulletCamera::Reflect(TypeBuilder<BulletCamera>& t) {
  t.Field("view", &BulletCamera::view)
      .Field("timeScale", &BulletCamera::timeScale)
      .Field("followDistance", &BulletCamera::followDistance)
      .Field("startDistance", &BulletCamera::startDistance)
      .Field("sideOffset", &BulletCamera::sideOffset)
      .Field("height", &BulletCamera::height)
      .Field("holdSeconds", &BulletCamera::holdSeconds)
      .Field("maxSeconds", &BulletCamera::maxSeconds);
}

bool BulletCamera::SwitchedOn() { return PlayerSettings::BulletCamera(); }

void BulletCamera::Awake() {
  instance = this;
  if (!view) view = GetComponent<Camera>();
  LevelView::SetCameraOn(view.get(), false);
}

void BulletCamera::OnDestroy() {
  // Another instance may have registered since; its entry must survive this one's end.
  if (instance.get() == this) instance.reset();
}

bool BulletCamera::Play() {
  // Refusing while already playing also keeps the noted launch count and frame from being
  // overwritten. True means only that the view is armed: LateUpdate still drops it when no bullet
  // was launched.
  if (playing() || !view || !SwitchedOn() || !isActiveAndEnabled()) return false;
  phase_ = Phase::Waiting;
  askedFrame_ = Time::frameCount;
  launchesBefore_ = BulletTrace::launches;
  return true;
}

void BulletCamera::Place(const Vector3& at, const Vector3& direction) {
  Camera* cam = view.get();
  if (!cam) return;
  Vector3 right = Vector3::Cross(Vector3::up, direction).normalized();
  // A vertical direction is parallel to up, so the cross product vanishes and the world's right is
  // used instead.
  if (right.sqrMagnitude() < 1e-6f) right = Vector3::right;
  Vector3 from = at - direction * followDistance + right * sideOffset + Vector3::up * height;
  cam->transform()->SetPosition(from);
  cam->transform()->LookAt(at + direction * kLookAhead, Vector3::up);
}

void BulletCamera::LateUpdate() {
  if (phase_ == Phase::Idle) return;
  clock_ += Time::unscaledDeltaTime;
  if (phase_ == Phase::Waiting) {
    // The rifle launches its bullet in the frame of the shot that killed, after the kill.
    BulletTrace* b = BulletTrace::latest.get();
    // Both tests are needed: the count proves a launch after Play, and the frame proves it belongs
    // to the killing shot rather than a later one.
    const bool launched = BulletTrace::launches > launchesBefore_ && BulletTrace::latestFrame == askedFrame_;
    if (!b || !launched || !b->gameObject()->activeInHierarchy()) {
      Finish();
      return;
    }
    bullet_ = b;
    b->Reveal();
    Rigidbody* rb = b->GetComponent<Rigidbody>();
    // A bullet that is nearly still or has no body gives no usable velocity, so the way it faces
    // is taken.
    if (rb && rb->velocity().magnitude() > kMinSpeed) direction_ = rb->velocity().normalized();
    else direction_ = b->transform()->forward();
    last_ = launch_ = b->transform()->position();
    if (const LevelView* level = GameController::Get<LevelView>()) {
      level->SetPlayHudActive(false);
      level->SetDeadFalseActive(false);
    }
    LevelView::SetCameraOn(view.get(), true);
    Time::timeScale = timeScale;
    fixedStepBefore_ = Time::fixedDeltaTime;
    // Scaled together with time, so the physics steps per real second stay the same: at 0.1 a step
    // of 0.02 becomes 0.002. The old step is saved first because Finish needs it.
    Time::fixedDeltaTime = fixedStepBefore_ * timeScale;
    phase_ = Phase::Following;
    // Control runs on into Following in this same frame, so the camera is placed at once.
    clock_ = 0.0f;
  }
  if (phase_ == Phase::Following) {
    BulletTrace* b = bullet_.get();
    // BulletScript switches a bullet off on impact, so an inactive one counts as landed.
    // maxSeconds ends the view of one that flies on.
    if (b && b->gameObject()->activeInHierarchy() && clock_ < maxSeconds) {
      last_ = b->transform()->position();
      // Out in front of the rifle first, so the view starts past the player's own nest.
      const float flown = Vector3::Dot(last_ - launch_, direction_);
      // With startDistance 3.4, a bullet 1 unit out is viewed as if at 3.4, and one 10 units out
      // at 10. Projecting onto the launch direction keeps the camera on a straight line even if
      // the bullet drops.
      Place(launch_ + direction_ * Mathf::Max(flown, startDistance), direction_);
      return;
    }
    // It struck (or went out of sight): hold on the point.
    phase_ = Phase::Holding;
    clock_ = 0.0f;
  }
  // Nothing moves the camera while holding, so it rests where the last followed frame put it, with
  // time still slowed.
  if (phase_ == Phase::Holding && clock_ >= holdSeconds) Finish();
}

void BulletCamera::Finish() {
  const bool shown = phase_ != Phase::Waiting;
  phase_ = Phase::Idle;
  bullet_.reset();
  // Leaving from Waiting, neither camera nor time was touched, and fixedStepBefore_ may still be
  // 0, so it must not be written back.
  if (!shown) return;
  LevelView::SetCameraOn(view.get(), false);
  Time::timeScale = 1.0f;
  Time::fixedDeltaTime = fixedStepBefore_;
}

}  // namespace sl::game
