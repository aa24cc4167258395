#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Profiler.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchControls.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/mission/MissionComplete.h"
#include "game/mission/MissionState.h"
#include "game/scenes/MainMenu_Korvid.h"
#include "game/weapon/PlayerShooting.h"
#include "game/weapon/SniperScriptLPFP.h"

namespace sl::game {

namespace {

float YawOf(const Vector3& v) { return Mathf::Rad2Deg * std::atan2(v.x, v.z); }
float PitchOf(const Vector3& v) { return Mathf::Rad2Deg * std::asin(Mathf::Clamp(v.y, -1.0f, 1.0f)); }

// The angular radius of a zone seen from a point, degrees.
float AngularRadius(const Collider* zone, const Vector3& from) {
  Vector3 s = zone->bounds().size();
  float r = 0.5f * std::min({s.x, s.y, s.z});
  float d = std::max(0.01f, Vector3::Distance(from, zone->bounds().center));
  return Mathf::Rad2Deg * std::atan(r / d);
}

constexpr float kPanelDelay = 1.0f;     // a person reads a panel before tapping
constexpr float kClaimAfterReward = 5.0f;  // the count-ups run after the reward
constexpr float kClaimAnyway = 25.0f;
constexpr float kLowHealth = 45.0f;

}  // namespace

AutoPlayer::AutoPlayer(float skill, uint64_t seed) : skill_(BotSkill::FromSkill(skill)), rng_(seed ^ 0x5eedb07ULL) {
  DrawAimError();
}

void AutoPlayer::SetPhase(const std::string& p) {
  if (p == phase_) return;
  if (trace_) Debug::Log("bot: " + p + " (" + std::to_string(Time::unscaledTime) + " s)");
  phase_ = p;
  phaseTime_ = 0.0f;
  boughtThisPanel_ = false;
  rewardSeen_ = -1.0f;
}

void AutoPlayer::OnSceneLoaded(Scene&) {
  rifle_ = nullptr;
  rifleLook_ = 0;
  seen_.clear();
  seenAge_ = 1.0f;
  hasTarget_ = false;
  lastValid_ = false;
  SetPhase("idle");
  hands_.ReleaseAll();
}

void AutoPlayer::DrawAimError() {
  std::normal_distribution<float> n(0.0f, skill_.aimErrorDegrees);
  errYaw_ = n(rng_);
  errPitch_ = n(rng_);
}

SniperScriptLPFP* AutoPlayer::FindRifle() {
  SniperScriptLPFP* r = rifle_.get();
  if (r && r->gameObject()->activeInHierarchy()) return r;
  // An inactive one may be a stored copy while the live one is elsewhere: look again now and then.
  if (Time::frameCount < rifleLook_) return r;
  rifle_ = BotEyes::Rifle();
  rifleLook_ = Time::frameCount + 15;
  return rifle_.get();
}

const std::vector<BotTarget>& AutoPlayer::Seen(bool fresh) {
  if (fresh || seenAge_ >= 0.25f) {
    seen_ = BotEyes::Targets();
    seenAge_ = 0.0f;
  }
  return seen_;
}

void AutoPlayer::EndFrame() {
  static const int kBotScope = Profiler::Id("bot");
  ProfileScope scope(kBotScope);
  const float dt = Time::unscaledDeltaTime;
  seenAge_ += dt;
  hands_.Tick();
  phaseTime_ += dt;
  const MissionState mission = MissionState::Read();
  if (Panels(mission)) return;
  Play(mission, dt);
}

bool AutoPlayer::Panels(const MissionState& mission) {
  LevelController_Korvid* lc = mission.level;
  if (!lc) {
    // The menu: its play button leads to the game scene.
    MainMenu_Korvid* menu = FindObjectOfType<MainMenu_Korvid>();
    if (!menu) return false;
    SetPhase("menu");
    Button* play = menu->StartButton.get();
    if (play && play->gameObject()->activeInHierarchy() && play->IsInteractable() && phaseTime_ > kPanelDelay &&
        hands_.TapButton(play))
      phaseTime_ = -5.0f;
    return true;
  }
  // The rate prompt covers the panels: "later".
  if (phaseTime_ > kPanelDelay && !hands_.tapBusy() && Time::frameCount % 20 == 0)
    if (Button* later = BotEyes::ButtonCallingWith("RateClick", false)) {
      if (trace_) Debug::Log("bot: answers the rate prompt later");
      hands_.TapButton(later);
      return true;
    }
  if (mission.failedPanel) {
    SetPhase("failed panel");
    hands_.ReleaseAll();
    if (phaseTime_ > kPanelDelay * 2.0f)
      if (Button* b = BotEyes::ButtonCalling("MissionRestart"))
        if (hands_.TapButton(b)) {
          ++restarts_;
          phaseTime_ = -3.0f;  // one tap, then wait for the load
        }
    return true;
  }
  if (mission.completePanel) {
    SetPhase("complete panel");
    hands_.ReleaseAll();
    if (mission.reward && mission.reward->ScoreCheck && rewardSeen_ < 0.0f) rewardSeen_ = phaseTime_;
    bool ready = (rewardSeen_ >= 0.0f && phaseTime_ - rewardSeen_ > kClaimAfterReward) || phaseTime_ > kClaimAnyway;
    if (ready)
      if (Button* b = BotEyes::ButtonCalling("Claim"))
        if (hands_.TapButton(b)) {
          ++claims_;
          phaseTime_ = -3.0f;
        }
    return true;
  }
  if (mission.startPanel) {
    SetPhase("start panel");
    hands_.ReleaseAll();
    if (phaseTime_ < kPanelDelay) return true;
    if (!boughtThisPanel_) {
      boughtThisPanel_ = true;
      Button* buy = BotEyes::ButtonCalling("buyItem", "Health");
      const float price = lc->HealthPrice;
      Text* cashText = lc->CashText.get();
      int cash = cashText ? BotEyes::NumberIn(cashText->text, 0) : 0;
      if (buy && static_cast<float>(cash) >= price && hands_.TapButton(buy)) {
        if (trace_) Debug::Log("bot: buys a health kit for " + std::to_string(price) + " of " + std::to_string(cash));
        ++bought_;
        return true;
      }
    }
    if (phaseTime_ > kPanelDelay * 1.5f && !hands_.tapBusy())
      if (Button* b = BotEyes::ButtonCalling("StartGame"))
        if (hands_.TapButton(b)) {
          if (trace_) Debug::Log("bot: taps " + b->gameObject()->name());
          ++starts_;
          phaseTime_ = -3.0f;
        }
    return true;
  }
  // The opening view without the panel: the start control alone.
  SniperScriptLPFP* rifle = FindRifle();
  if ((!rifle || !rifle->gameObject()->activeInHierarchy()) && (phase_ == "opening view" || Time::frameCount % 10 == 0)) {
    if (Button* b = BotEyes::ButtonCalling("StartGame")) {
      SetPhase("opening view");
      if (phaseTime_ > kPanelDelay && hands_.TapButton(b)) {
        ++starts_;
        phaseTime_ = -3.0f;
      }
      return true;
    }
  }
  return false;
}

bool AutoPlayer::PickTarget(SniperScriptLPFP* rifle) {
  Transform* origin = BotEyes::ShotOrigin(rifle);
  if (!origin) return false;
  const Vector3 from = origin->position();
  Camera* cam = rifle->MainCamera.get();
  const float range = rifle->playerShooting ? rifle->playerShooting->weaponRange : 150.0f;
  const BotTarget* best = nullptr;
  float bestScore = Mathf::Infinity;
  const std::vector<BotTarget>& all = Seen(!hasTarget_);
  for (const BotTarget& t : all) {
    if (BotEyes::Down(t)) continue;
    const Collider* zone = t.chest.get() ? t.chest.get() : t.head.get();
    Vector3 p = BotEyes::ZonePoint(zone);
    float d = Vector3::Distance(from, p);
    if (d > range) continue;
    bool clear = BotEyes::ClearLine(from, p, t) || (t.head.get() && BotEyes::ClearLine(from, BotEyes::ZonePoint(t.head.get()), t));
    if (!clear) continue;
    // The nearest in the view first; one out of the view only when none is in it.
    float score = d + (BotEyes::InView(cam, p) ? 0.0f : 1000.0f);
    if (score < bestScore) {
      bestScore = score;
      best = &t;
    }
  }
  // Keeps to the one it has unless another is clearly nearer.
  if (best && hasTarget_ && best->owner.get() != target_.owner.get() && !BotEyes::Down(target_)) {
    for (const BotTarget& t : all)
      if (t.owner.get() == target_.owner.get()) {
        const Collider* zone = t.chest.get() ? t.chest.get() : t.head.get();
        Vector3 p = BotEyes::ZonePoint(zone);
        bool clear = BotEyes::ClearLine(from, p, t) ||
                     (t.head.get() && BotEyes::ClearLine(from, BotEyes::ZonePoint(t.head.get()), t));
        float keep = Vector3::Distance(from, p) + (BotEyes::InView(cam, p) ? 0.0f : 1000.0f);
        if ((clear || sinceClear_ < 0.5f) && bestScore > 0.7f * keep) best = &t;
        break;
      }
  }
  if (!best) {
    if (trace_ && Time::frameCount % 300 == 0) {
      Debug::Log("bot: none of " + std::to_string(all.size()) + " in a clear line");
      for (const BotTarget& t : all) {
        const Collider* zone = t.chest.get() ? t.chest.get() : t.head.get();
        Vector3 p = BotEyes::ZonePoint(zone);
        RaycastHit hit;
        Vector3 d = (p - from).normalized();
        std::string what = Physics::Raycast(from, d, hit, 400.0f) ? hit.collider->gameObject()->name() + " at " + std::to_string(hit.distance) : "nothing";
        Debug::Log("bot:   at " + std::to_string(Vector3::Distance(from, p)) + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ") ray meets " + what);
      }
    }
    return false;
  }
  bool changed = !hasTarget_ || best->owner.get() != target_.owner.get();
  // A new target near the crosshair needs no fresh reaction; one across the view does.
  bool far = true;
  if (changed && hasTarget_) {
    const Collider* zone = best->chest.get() ? best->chest.get() : best->head.get();
    far = Vector3::Angle(origin->forward(), BotEyes::ZonePoint(zone) - from) > 8.0f;
  }
  target_ = *best;
  hasTarget_ = true;
  unseen_ = 0.0f;
  if (changed) {
    if (trace_)
      Debug::Log("bot: target " + best->owner->gameObject()->name() + " at " + std::to_string(bestScore) + " of " +
                 std::to_string(all.size()));
    reaction_ = far ? skill_.reactionSeconds : 0.3f * skill_.reactionSeconds;
    sinceClear_ = 0.0f;
    settled_ = 0.0f;
    DrawAimError();
  }
  return true;
}

bool AutoPlayer::AimPoint(const Vector3& from, Vector3& point, float& radiusDegrees) {
  const Collider* head = target_.head.get();
  const Collider* chest = target_.chest.get();
  bool headClear = head && BotEyes::ClearLine(from, BotEyes::ZonePoint(head), target_);
  bool chestClear = chest && BotEyes::ClearLine(from, BotEyes::ZonePoint(chest), target_);
  // The head when its hand is steady enough for it, else the bigger chest.
  if (headClear && (!chestClear || AngularRadius(head, from) > 1.3f * skill_.aimErrorDegrees)) {
    point = BotEyes::ZonePoint(head);
    radiusDegrees = AngularRadius(head, from);
    return true;
  }
  if (chestClear) {
    point = BotEyes::ZonePoint(chest);
    radiusDegrees = AngularRadius(chest, from);
    return true;
  }
  return false;
}

void AutoPlayer::Turn(const Vector3&, const Vector3& forward, float yawErr, float pitchErr, bool scoped, float dt,
                      float leadYaw, float leadPitch) {
  // Learn how far one unit of axis turned the view last frame.
  float yaw = YawOf(forward), pitch = PitchOf(forward);
  if (lastValid_) {
    float dy = Mathf::DeltaAngle(lastYaw_, yaw), dp = pitch - lastPitch_;
    if (std::fabs(lastAxisX_) > 0.02f && std::fabs(dy) > 1e-4f) {
      float g = dy / lastAxisX_;
      if (g > 0.02f && g < 20.0f) gainX_ = 0.5f * gainX_ + 0.5f * g;
    }
    if (std::fabs(lastAxisY_) > 0.02f && std::fabs(dp) > 1e-4f) {
      float g = dp / lastAxisY_;
      if (g > 0.02f && g < 20.0f) gainY_ = 0.5f * gainY_ + 0.5f * g;
    }
  }
  lastYaw_ = yaw;
  lastPitch_ = pitch;
  lastValid_ = true;
  float maxStep = (scoped ? skill_.scopedTurnRate : skill_.turnRate) * std::max(dt, 1e-4f);
  // Half the error a frame, plus the target's own motion over the frame it takes the hand to act.
  float stepYaw = Mathf::Clamp(yawErr * 0.6f + 1.5f * leadYaw, -maxStep, maxStep);
  float stepPitch = Mathf::Clamp(pitchErr * 0.6f + 1.5f * leadPitch, -maxStep, maxStep);
  lastAxisX_ = stepYaw / gainX_;
  lastAxisY_ = stepPitch / gainY_;
  hands_.Look(lastAxisX_, lastAxisY_);
}

bool AutoPlayer::TryGrenade(SniperScriptLPFP* rifle, const Vector3& from) {
  if (grenadeWait_ > 0.0f || target_.practice) return false;
  TouchButton* control = TouchControls::FindButton("Grenade");
  if (!control || !control->gameObject()->activeInHierarchy()) return false;
  if (Vector3::Distance(from, target_.position) > 60.0f) return false;
  int near = 0;
  for (const BotTarget& t : Seen(false))
    if (!BotEyes::Down(t) && Vector3::Distance(t.position, target_.position) < 6.0f) ++near;
  if (near < 3) return false;
  (void)rifle;
  if (!hands_.TapControl("Grenade")) return false;
  ++grenades_;
  grenadeWait_ = 8.0f;
  return true;
}

void AutoPlayer::Play(const MissionState& mission, float dt) {
  reloadWait_ -= dt;
  healWait_ -= dt;
  grenadeWait_ -= dt;
  fireWait_ -= dt;
  SniperScriptLPFP* rifle = FindRifle();
  Transform* origin = BotEyes::ShotOrigin(rifle);
  if (!rifle || !origin || !rifle->gameObject()->activeInHierarchy()) {
    SetPhase(rifle ? "cut away" : "idle");
    hands_.Look(0.0f, 0.0f);
    lastAxisX_ = lastAxisY_ = 0.0f;
    lastValid_ = false;
    if (phaseTime_ > 1.0f) hands_.HoldAim(false);
    return;
  }
  SetPhase("play");

  // A fire control left latched (toggle mode) fires on the second tap.
  if (TouchButton* fire = TouchControls::FindButton("Fire1"))
    if (fire->toggleModeOn() && fire->latched() && !hands_.tapBusy()) {
      hands_.TapControl("Fire1");
      return;
    }

  const float health = mission.playerHealth;
  if (trace_ && health != lastHealth_)
    Debug::Log("bot: health " + std::to_string(static_cast<int>(health)) + " at " + std::to_string(Time::time));
  lastHealth_ = health;
  if (health < kLowHealth && healWait_ <= 0.0f && hands_.TapControl("BuyHelath")) {
    if (trace_) Debug::Log("bot: uses the health kit");
    ++heals_;
    healWait_ = 3.0f;
    return;
  }

  Text* ammoText = rifle->currentAmmoText.get();
  int ammo = ammoText && !ammoText->text.empty() ? BotEyes::NumberIn(ammoText->text, rifle->currentAmmo) : rifle->currentAmmo;
  if (ammo <= 0) {
    if (reloadWait_ <= 0.0f && !rifle->isReloading && hands_.TapControlNamed("Reload")) {
      ++reloads_;
      reloadWait_ = 2.0f;
    }
    return;
  }

  const Vector3 from = origin->position();
  const Vector3 forward = origin->forward();
  if (!hasTarget_ || BotEyes::Down(target_)) {
    if (hasTarget_) DrawAimError();
    hasTarget_ = false;
    PickTarget(rifle);
  } else if (fireWait_ <= 0.0f && settled_ <= 0.0f) {
    // Between shots it looks again for someone nearer.
    PickTarget(rifle);
  }
  Vector3 point;
  float radius = 0.0f;
  if (!hasTarget_ || !AimPoint(from, point, radius)) {
    unseen_ += dt;
    sinceClear_ += dt;
    noTarget_ += dt;
    if (hasTarget_ && unseen_ > 1.0f) hasTarget_ = false;
    Turn(from, forward, 0.0f, 0.0f, false, dt);
    if (noTarget_ > 2.0f) hands_.HoldAim(false);
    return;
  }
  noTarget_ = 0.0f;
  unseen_ = 0.0f;
  sinceClear_ = 0.0f;

  Vector3 want = (point - from).normalized();
  // How far the point moved across the view since the last frame (a walking soldier).
  float leadYaw = 0.0f, leadPitch = 0.0f;
  if (leadValid_ && leadOwner_ == target_.owner.get()) {
    leadYaw_ = 0.5f * leadYaw_ + 0.5f * Mathf::DeltaAngle(lastWantYaw_, YawOf(want));
    leadPitch_ = 0.5f * leadPitch_ + 0.5f * (PitchOf(want) - lastWantPitch_);
    leadYaw = leadYaw_;
    leadPitch = leadPitch_;
  } else {
    leadYaw_ = leadPitch_ = 0.0f;
  }
  leadOwner_ = target_.owner.get();
  leadValid_ = true;
  lastWantYaw_ = YawOf(want);
  lastWantPitch_ = PitchOf(want);
  float yawErr = Mathf::DeltaAngle(YawOf(forward), YawOf(want) + errYaw_);
  float pitchErr = PitchOf(want) + errPitch_ - PitchOf(forward);
  float err = std::sqrt(yawErr * yawErr + pitchErr * pitchErr);

  if (reaction_ > 0.0f) {
    reaction_ -= dt;
    Turn(from, forward, 0.0f, 0.0f, false, dt);
    return;
  }
  Image* scope = rifle->scopeImage();
  bool scoped = scope && scope->gameObject()->activeInHierarchy();
  if (err < 12.0f) hands_.HoldAim(true);
  Turn(from, forward, yawErr, pitchErr, scoped, dt, leadYaw, leadPitch);

  if (err < 3.0f && TryGrenade(rifle, from)) return;

  float tolerance = std::max(0.004f, 0.45f * radius);
  settled_ = err < tolerance ? settled_ + dt : 0.0f;
  Image* ring = rifle->readinessRing();
  bool ready = !ring || ring->fillAmount >= 1.0f;
  if (!scoped || !ready || settled_ < skill_.settleSeconds || fireWait_ > 0.0f || hands_.tapBusy()) return;
  if (BotEyes::FriendlyInLine(from, forward, rifle->playerShooting ? rifle->playerShooting->weaponRange : 150.0f)) {
    ++heldForFriends_;
    settled_ = 0.0f;
    return;
  }
  if (hands_.TapControl("Fire1")) {
    if (trace_)
      Debug::Log("bot: fires at " + target_.owner->gameObject()->name() + " err " +
                 std::to_string(err) + " tol " + std::to_string(tolerance) + " d " +
                 std::to_string(Vector3::Distance(from, point)) + " t " + std::to_string(Time::time));
    ++shotsFired_;
    settled_ = 0.0f;
    fireWait_ = 0.3f;
    DrawAimError();
  }
}

}  // namespace sl::game
