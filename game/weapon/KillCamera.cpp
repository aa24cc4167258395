/*
 * Runs the camera cuts in two stages: a request raises a flag, sometimes moving the camera at
 * once, and the next Update turns the flag into a look target, animator parameters, sounds and
 * delayed calls. Targets reach the follower and the fitter as a "SetTarget" message on this
 * object, while SetPartsOn decides whether those parts run. The death cuts share the enemy field,
 * which Killer reads after a delay. The cuts_ counter ties the timed end of a reload to the cut
 * that began it, so a later cut cancels it.
 */
#include "game/weapon/KillCamera.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/links/GameController.h"
#include "game/progress/PlayerSettings.h"
#include "game/weapon/AimPart.h"
#include "game/weapon/FieldOfViewFitter.h"
#include "game/weapon/LevelControl.h"
#include "game/weapon/LevelView.h"
#include "game/weapon/LookAtFollower.h"
#include "game/weapon/PlayerCheck.h"
#include "game/weapon/TargetBounds.h"

namespace sl::game {

namespace {
// A function-local static is constructed on first use, so it does not depend on the initialisation
// order of other source files.
ObjectRef<KillCamera>& Live() {
  static ObjectRef<KillCamera> live;
  return live;
}

// Looked up again on each call and possibly nullptr, so callers test the result before using it.
LevelView* Level() { return GameController::Get<LevelView>(); }
LevelControl* Controller() { return GameController::Get<LevelControl>(); }

GameObject* PlayerObject() {
  LevelControl* c = Controller();
  return c ? c->player() : nullptr;
}

PlayerCheck* PlayerRig() {
  LevelControl* c = Controller();
  return c ? c->playerCheck() : nullptr;
}
}  // namespace

KillCamera* KillCamera::instance() { return Live().get(); }

void KillCamera::Reflect(TypeBuilder<KillCamera>& t) {
  t.Field("_CharacterEvent", &KillCamera::_CharacterEvent)
      .Field("targetFieldOfView", &KillCamera::targetFieldOfView)
      .Field("lookatTarget", &KillCamera::lookatTarget)
      .Field("MainCam", &KillCamera::MainCam)
      .Field("Player_bool", &KillCamera::Player_bool)
      .Field("Weapon_bool", &KillCamera::Weapon_bool)
      .Field("Dead_bool", &KillCamera::Dead_bool)
      .Field("Civil_bool", &KillCamera::Civil_bool)
      .Field("Reload_bool", &KillCamera::Reload_bool)
      .Field("Timer_Camera", &KillCamera::Timer_Camera)
      .Field("timer", &KillCamera::timer)
      .Field("nexttimer", &KillCamera::nexttimer)
      .Field("EnmeyCount", &KillCamera::EnmeyCount)
      .Field("Player", &KillCamera::Player)
      .Field("Weapon", &KillCamera::Weapon)
      .Field("anim", &KillCamera::anim)
      .Field("Particle", &KillCamera::Particle)
      .Field("enemy", &KillCamera::enemy)
      .Field("CamPoint", &KillCamera::CamPoint)
      .Field("AudioPack", &KillCamera::AudioPack)
      .Method("StartGame", &KillCamera::StartGame)
      .Method("Reload", &KillCamera::Reload)
      .Method("KillCamEnable", &KillCamera::KillCamEnable)
      .Method("CivilCamEnable", &KillCamera::CivilCamEnable)
      .Method("Killer", &KillCamera::Killer)
      .Method("DeathWaiting", &KillCamera::DeathWaiting)
      .Method("StartFinis", &KillCamera::StartFinis)
      .Method("LookEnemy", &KillCamera::LookEnemy);
}

void KillCamera::Start() {
  Live() = this;
  MainCam = gameObject()->GetComponent<Camera>();
  // A part already assigned is kept; only an empty reference is filled from this object.
  if (!lookatTarget) lookatTarget = gameObject()->GetComponent<LookAtFollower>();
  if (!targetFieldOfView) targetFieldOfView = gameObject()->GetComponent<FieldOfViewFitter>();
  MoveTo(0);
  if (LevelView* level = Level()) level->SetDeadFalseActive(false);
}

void KillCamera::OnDestroy() {
  // Another camera may have taken the entry since, and its registration must stay.
  if (Live().get() == this) Live().reset();
}

void KillCamera::StartGame() {
  GameObject* player = PlayerObject();
  // Reads the follower's target now, because serving Weapon_bool in the next Update sends Weapon
  // as the new target.
  if (AimPart* aim = player ? player->GetComponent<AimPart>() : nullptr)
    if (LookAtFollower* follower = lookatTarget.get()) aim->SetAimTarget(follower->target.get());
  // Stops the enemy cycle; otherwise CycleEnemies would go on sending targets and setting the
  // field of view after the mission starts.
  Timer_Camera = false;
  Weapon_bool = true;
  if (LevelControl* controller = Controller()) controller->FalseStartPanel();
}

void KillCamera::Reload() {
  // Taken from the station first, so that the character is framed at once.
  MoveTo(1);
  LookAtNow(Player.get());
  if (IntroCharacter* character = _CharacterEvent.get()) character->FaceTarget(true);
  Reload_bool = true;
  if (LevelView* level = Level()) level->SetPlayHudActive(false);
  if (PlayerCheck* rig = PlayerRig()) {
    // The world camera only has its component disabled, while the gun camera's whole object is
    // deactivated; whatever restores the view has to undo both.
    if (Camera* main = rig->cameraMain.get()) main->SetEnabled(false);
    if (Camera* gun = rig->GunCamera.get()) gun->gameObject()->SetActive(false);
  }
  LevelView::SetCameraOn(MainCam.get(), true);
  ++cuts_;
  // The glance receives the number of this cut, taken after the increment, so it can tell later
  // whether it is still the current one.
  if (PlayerSettings::GlanceReloadCut()) StartCoroutine(Glance(cuts_));
}

Coroutine KillCamera::Glance(int cut) {
  co_await WaitForSeconds(kGlanceSeconds);
  // If this reload was cut 4 and the player dies within the 0.6 seconds, cuts_ is already 5 and
  // the coroutine ends without handing the view back.
  if (cut != cuts_) co_return;
  // The character finishes as a full reload would, so its hand-back event never comes.
  JumpTo("CoverLo_CoverR2AimR");
  if (IntroCharacter* character = _CharacterEvent.get()) character->HandBack();
}

// Moves the camera at once but only stores the target: Update shows the character first, and
// Killer turns to the stored target later.
void KillCamera::KillCamEnable(Transform* target) {
  ++cuts_;
  Dead_bool = true;
  enemy = target;
  MoveTo(1);
}

// Leaves the camera where it stands, unlike KillCamEnable, so the civilian is viewed from the
// current position.
void KillCamera::CivilCamEnable(Transform* target) {
  ++cuts_;
  Civil_bool = true;
  enemy = target;
}

// Runs after a delay, when the stored object may be gone; SendTarget then skips it and the
// previous target stays in view.
void KillCamera::Killer() {
  SendTarget(enemy.get());
  SetPartsOn(true, true);
}

void KillCamera::DeathWaiting() {
  if (GameObject* p = Particle.get()) p->SetActive(true);
  if (Animator* a = anim.get()) a->SetEnabled(false);
}

void KillCamera::StartFinis() {
  LevelView* level = Level();
  if (level) LevelView::SetCameraOn(level->levelCamera(), false);
  if (GameObject* player = PlayerObject()) player->SetActive(true);
  // The follower is switched off on the next line, so the final heading is set directly here.
  LookAtNow(Player.get());
  SetPartsOn(false, false);
  if (level) level->SetDeadFalseActive(true);
}

void KillCamera::LookEnemy() {}

// Serves the flags in a fixed order and clears each one. If several are up in the same frame, the
// later block has the last word on the target: with Dead_bool and Civil_bool both set, Player is
// sent first and then enemy.
void KillCamera::Update() {
  if (Player_bool) {
    // Player_bool is a plain field with no request method in this class, so the cut is counted
    // here; a pending glance then cannot hand the view back during the mission end.
    ++cuts_;
    SendTarget(Player.get());
    SetBools({{"Reload", false}, {"Dead", false}, {"Weapon", false}});
    SetPartsOn(true, true);
    PlayAudio(0, false);
    PlayAudio(1, true);
    Player_bool = false;
    JumpTo("CoverLo_CoverR2AimR");
  }
  if (Weapon_bool) {
    SendTarget(Weapon.get());
    SetBools({{"Reload", false}, {"Dead", false}, {"Weapon", true}, {"Player", false}});
    SetPartsOn(true, true);
    // Has to follow SetPartsOn, because StartFinis switches both parts off again.
    StartFinis();
    Weapon_bool = false;
  }
  if (Dead_bool) {
    SendTarget(Player.get());
    SetBools({{"Reload", false}, {"Player", false}, {"Weapon", false}});
    SetPartsOn(true, true);
    PlayAudio(0, false);
    PlayAudio(2, true);
    // Both delays start in this frame: DeathWaiting comes after 0.5 seconds and Killer after 1.5,
    // so the frozen character stays in view for about a second before the camera turns to the
    // killer.
    Invoke("Killer", kKillerDelay);
    Dead_bool = false;
    Invoke("DeathWaiting", kDeathPoseDelay);
  }
  if (Civil_bool) {
    SendTarget(enemy.get());
    SetBools({{"Reload", false}, {"Dead", false}, {"Player", false}, {"Weapon", false}});
    if (FieldOfViewFitter* fitter = targetFieldOfView.get()) {
      fitter->fitTime = 1.0f;
      fitter->zoomMultiplier = 15.0f;
    }
    SetPartsOn(true, true);
    Invoke("Killer", kKillerDelay);
    Civil_bool = false;
  }
  if (Reload_bool) {
    SendTarget(Player.get());
    JumpTo("CoverLo_ReloadL");
    SetBools({{"Dead", false}, {"Player", false}, {"Weapon", false}});
    if (LookAtFollower* follower = lookatTarget.get()) follower->SetEnabled(true);
    Reload_bool = false;
  }
  if (Timer_Camera) CycleEnemies();
}

// Moves on once the timer drops below 0.5 rather than at zero, so with the default 60 seconds each
// enemy is shown for about 59.5. With three enemies the index runs 0, 1, 2, then reaches 3 and
// returns to 0.
void KillCamera::CycleEnemies() {
  timer -= Time::deltaTime;
  LevelView* level = Level();
  if (EnmeyCount >= (level ? level->allSpawnEnemyCount() : 0)) EnmeyCount = 0;
  if (timer >= 0.5f) return;
  // An empty list that outlives the call gives the reference below something to bind to when there
  // is no level.
  static const std::vector<ObjectRef<Transform>> kNone;
  const std::vector<ObjectRef<Transform>>& enemies = level ? level->allSpawnEnemy() : kNone;
  // A list shorter than the count starts the cycle again at its first enemy.
  if (EnmeyCount < 0 || static_cast<size_t>(EnmeyCount) >= enemies.size()) EnmeyCount = 0;
  // An enemy that is gone sends nothing, but its turn still uses up a full timer period with the
  // previous target in view.
  if (!enemies.empty()) SendTarget(enemies[static_cast<size_t>(EnmeyCount)].get());
  if (Camera* cam = MainCam.get()) cam->fieldOfView = kCycleFieldOfView;
  timer = nexttimer;
  ++EnmeyCount;
}

// A null target is dropped, so the receivers keep the last one they were given.
void KillCamera::SendTarget(Transform* t) {
  if (t) gameObject()->SendMessage("SetTarget", static_cast<Object*>(t), SendMessageOptions::RequireReceiver);
}

void KillCamera::LookAtNow(Transform* t) {
  if (t) transform()->LookAt(TargetBounds::Of(t).center);
}

void KillCamera::SetPartsOn(bool fitter, bool follower) {
  if (FieldOfViewFitter* f = targetFieldOfView.get()) f->SetEnabled(fitter);
  if (LookAtFollower* l = lookatTarget.get()) l->SetEnabled(follower);
}

// Parameters that are not listed keep their values, so each cut names the ones it needs cleared.
void KillCamera::SetBools(std::initializer_list<std::pair<const char*, bool>> values) {
  Animator* a = anim.get();
  if (!a) return;
  for (auto& [name, value] : values) a->SetBool(name, value);
}

void KillCamera::JumpTo(const char* state) {
  if (Animator* a = anim.get()) a->Play(state, 0, 0.0f);
}

// A station beyond the list, or one whose transform is gone, leaves the camera where it is.
void KillCamera::MoveTo(size_t station) {
  if (station >= CamPoint.size()) return;
  if (Transform* t = CamPoint[station].get()) transform()->SetPositionAndRotation(t->position(), t->rotation());
}

// A missing slot or source is skipped silently, so a scene may fill only part of AudioPack.
void KillCamera::PlayAudio(size_t i, bool play) {
  if (i >= AudioPack.size()) return;
  AudioSource* s = AudioPack[i].get();
  if (!s) return;
  if (play) s->Play();
  else s->Stop();
}

}  // namespace sl::game
