/*
 * Runs the events of a mission: the enemy countdown and the ending, the fear, UFO and enemy
 * alarms, the effects of hits and kills, the barrels and the map change. The spawn lists and
 * counts are shared: FinisCount lowers AllSpawnEnemyCount, KillCivil checks it, and the fear, UFO
 * and alarm code walk AllSpawnEnemy. When the count runs out, EndSequence plays the closing cut
 * and hands over to LevelController_Korvid. Delayed steps go either through Invoke, which
 * CancelInvoke drops, or through coroutines, which it must not be relied on to stop.
 */
#include "game/mission/InGame.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/ai/CivilHealth.h"
#include "game/ai/EnemyHealth.h"
#include "game/audio/AudioEnvironment.h"
#include "game/mission/Animators.h"
#include "game/mission/HitFeedback.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/mission/MissionTable.h"
#include "game/progress/GameManager.h"
#include "game/weapon/AutoTarget.h"
#include "game/weapon/BulletCamera.h"
#include "game/weapon/HealthManager.h"
#include "game/weapon/HitCheck.h"
#include "game/weapon/HitPoll.h"
#include "game/weapon/KillCamera.h"
#include "game/weapon/KillPoll.h"
#include "game/weapon/PlayerCheck.h"

namespace sl::game {

namespace {

const char* const kFearBool = "Qorxmaq";
const char* const kFearInt = "Qorxmaq\xC4\xB0nt";  // "Qorxmaqİnt", capital I with dot above

void PlaySource(AudioSource* s) {
  if (s) s->Play();
}

// An index past the end plays nothing, so a short clip list only leaves sounds out. The callers
// use 0 for a body-shot kill, 1 for a head-shot kill and 2 for a hit.
void PlayClipOn(AudioSource* s, const std::vector<std::shared_ptr<AudioClip>>& clips, size_t i) {
  if (!s || i >= clips.size()) return;
  s->clip = clips[i];
  s->Play();
}

// A character runs along the UFO's boarding line: the beam walker (UFOLine), the only damage
// receiver that sets Run, has it set.
bool Boarding(const GameObject* go) {
  // The object may carry several damage receivers, and the one with the flag need not be the
  // first, so all of them are asked.
  for (HealthManager* h : go->GetComponents<HealthManager>())
    if (h->Run) return true;
  return false;
}

}  // namespace

// Content refers to the fields by these strings, so a string must keep its spelling even when its
// member is renamed.
void InGame::Reflect(TypeBuilder<InGame>& t) {
  t.Field("HealthBarSlider", &InGame::HealthBarSlider)
      .Field("HealthAudio", &InGame::HealthAudio)
      .Field("HealthAudioClip", &InGame::HealthAudioClip)
      .Field("shootButton", &InGame::shootButton)
      .Field("GrenadeButton", &InGame::GrenadeButton)
      .Field("zoomSlider", &InGame::zoomSlider)
      .Field("IsDebugMission", &InGame::IsDebugMission)
      .Field("randomMap", &InGame::randomMap)
      .Field("HurtCanvas", &InGame::HurtCanvas)
      .Field("Testing", &InGame::Testing)
      .Field("AlarmEnemy", &InGame::AlarmEnemy)
      .Field("AI_PlayerPack", &InGame::AI_PlayerPack)
      .Field("stage2Zombi", &InGame::stage2Zombi)
      .Field("stage3HeadShot", &InGame::stage3HeadShot)
      .Field("AllSpawnEnemyRealTime", &InGame::AllSpawnEnemyRealTime)
      .Field("AllSpawnEnemy", &InGame::AllSpawnEnemy)
      .Field("AllSpawnPolice", &InGame::AllSpawnPolice)
      .Field("AllSpawnEnemyCount", &InGame::AllSpawnEnemyCount)
      .Field("AllSpawnPoliceCount", &InGame::AllSpawnPoliceCount)
      .Field("UfoAlertPoint", &InGame::UfoAlertPoint)
      .Field("AllSpawnCivil", &InGame::AllSpawnCivil)
      .Field("AllSpawnCivilCount", &InGame::AllSpawnCivilCount)
      .Field("Barel", &InGame::Barel)
      .Field("BarelSpawn", &InGame::BarelSpawn)
      .Field("BarelTransform", &InGame::BarelTransform)
      .Field("Hurt", &InGame::Hurt)
      .Field("HurtClip", &InGame::HurtClip)
      .Field("HeadShootHurt", &InGame::HeadShootHurt)
      .Field("ShootAnimation", &InGame::ShootAnimation)
      .Field("ShootAnimationPerfect", &InGame::ShootAnimationPerfect)
      .Field("ShootAnimationHead", &InGame::ShootAnimationHead)
      .Field("ShootAnimationSource", &InGame::ShootAnimationSource)
      .Field("ShootAnimationClip", &InGame::ShootAnimationClip)
      .Field("hitFeedback", &InGame::hitFeedback)
      .Field("CrossHair", &InGame::CrossHair)
      .Field("CrossHairCount", &InGame::CrossHairCount)
      .Field("Scope", &InGame::Scope)
      .Field("woodHitSfx", &InGame::woodHitSfx)
      .Field("LasthitSfx", &InGame::LasthitSfx)
      .Field("LevelCamera", &InGame::LevelCamera)
      .Field("EmptyObj", &InGame::EmptyObj)
      .Field("replace", &InGame::replace)
      .Field("AlarmSource", &InGame::AlarmSource)
      .Field("AlarmAnim", &InGame::AlarmAnim)
      .Field("alarmAmbience", &InGame::alarmAmbience)
      .Field("UFOParent", &InGame::UFOParent)
      .Field("UFOTransform", &InGame::UFOTransform)
      .Field("UFOTransformLine", &InGame::UFOTransformLine)
      .Field("UFOyaQacanXarakter", &InGame::UFOyaQacanXarakter)
      .Field("UfoFirstShoot", &InGame::UfoFirstShoot)
      .Field("DeadFalse", &InGame::DeadFalse)
      .Field("FaidAnimation", &InGame::FaidAnimation)
      .Field("Overlay", &InGame::Overlay);
  // KillCivil and EnemyAlarmInvoke have to be registered because Invoke is given their names as
  // strings; the others can be called by name too.
  t.Method("FinisCount", &InGame::FinisCount)
      .Method("QorxmaqStart", &InGame::QorxmaqStart)
      .Method("UfoAlert", &InGame::UfoAlert)
      .Method("KillCivil", &InGame::KillCivil)
      .Method("NewEnemyAlarm", &InGame::NewEnemyAlarm)
      .Method("EnemyAlarm", &InGame::EnemyAlarm)
      .Method("EnemyAlarmInvoke", &InGame::EnemyAlarmInvoke)
      .Method("KillEnemeySound", &InGame::KillEnemeySound)
      .Method("OnlyShoot", &InGame::OnlyShoot)
      .Method("BarelSpawnFunction", &InGame::BarelSpawnFunction)
      .Method("ChangeMap", &InGame::ChangeMap)
      .Method("MissionComplete", &InGame::MissionComplete)
      .Method("Restart", &InGame::Restart)
      .Method("nearTest", &InGame::nearTest);
}

void InGame::Awake() {
  // The flag is stored with the saved progress, so the mission and stage counters take this extra
  // step once and later scene loads leave them alone.
  if (PlayerPrefs::GetInt("FirstLogin", 0) == 0) {
    PlayerPrefs::SetInt("FirstLogin", 1);
    GameManager::SetMissionCount(GameManager::MissionCount() + 1);
    GameManager::SetStage(GameManager::Stage() + 1);
  }
  // A debug mission wins whichever of the two was created first.
  if (LevelController_Korvid* lc = LevelController_Korvid::instance.get(); lc && lc->IsDebug)
    GameManager::SetMissionCount(lc->MissionDebug);
  instance = this;
}

void InGame::OnDestroy() {
  // A newer director may already have taken the slot, so only the current holder clears it.
  if (instance.get() == this) instance = nullptr;
}

void InGame::Start() {
  // The flag is static and outlives a scene reload. Left set from a lost mission, it would keep
  // FinisCount from ever starting the ending.
  GameManager::isGameOver = false;
  if (KillPoll* pool = KillPoll::SharedInstance.get()) pool->SpawnPool();
  if (HitPoll* pool = HitPoll::SharedInstance.get()) pool->SpawnPool();
}

void InGame::FinisCount() {
  // In testing a kill neither lowers the count nor raises the score.
  if (Testing) return;
  AllSpawnEnemyCount -= 1;
  // The count can go below zero when more calls follow the last kill, so endStarted_ keeps the
  // ending from starting twice. A game that is already over does not get this ending either.
  if (AllSpawnEnemyCount <= 0 && !GameManager::isGameOver && !endStarted_) {
    endStarted_ = true;
    // The final kill's bullet, followed in slow motion before the end-of-mission cut.
    if (BulletCamera* cam = BulletCamera::instance.get()) cam->Play();
    StartCoroutine(EndSequence());
  }
  // Also reached by calls that come after the ending has begun, so those still score.
  GameManager::SetScore(GameManager::score() + 1);
}

Coroutine InGame::EndSequence() {
  // The instance is fetched again each frame, since the camera may be destroyed during the wait.
  // Without a bullet camera the sequence moves straight on.
  while (BulletCamera* cam = BulletCamera::instance.get()) {
    if (!cam->playing()) break;
    co_await NextFrame();
  }
  co_await WaitForSeconds(kEndDelay);
  LevelController_Korvid* lc = LevelController_Korvid::instance.get();
  // No wait falls between switching the player off and the level camera on, so no frame is left
  // with neither of them.
  if (lc && lc->Player) lc->Player->gameObject()->SetActive(false);
  if (Camera* cam = LevelCamera.get()) {
    cam->SetEnabled(true);
    if (auto* listener = cam->gameObject()->GetComponent<AudioListener>()) listener->SetEnabled(true);
  }
  if (KillCamera* cut = KillCamera::instance()) cut->Player_bool = true;
  for (auto& go : DeadFalse)
    if (go) go->SetActive(false);
  if (Image* overlay = Overlay.get()) overlay->SetEnabled(true);
  // Waited here rather than scheduled, so a fear sequence that cancels the director's
  // scheduled calls in the meantime cannot lose the mission-complete panel.
  co_await WaitForSeconds(kEndDelay);
  MissionComplete();
}

void InGame::QorxmaqStart() { StartCoroutine(FearSequence()); }

void InGame::SetFear(bool on) {
  auto apply = [&](const std::vector<ObjectRef<Transform>>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
      Transform* t = list[i].get();
      if (!t) continue;
      auto* health = t->gameObject()->GetComponent<HealthManager>();
      // The dead are passed over, both when fear starts and when it ends, so their animation is
      // left as it is.
      if (!health || health->dead) continue;
      // The flag is read from the top of the hierarchy, as the listed transform may sit below the
      // object that carries it. A running character keeps its animation.
      auto* rootHealth = t->root()->gameObject()->GetComponent<HealthManager>();
      if (rootHealth && rootHealth->Run) continue;
      // The number is the list position plus 1, because 0 ends the fear: entry 0 gets 1 and entry
      // 4 gets 5. Skipped entries still use up their number, so the others keep theirs.
      if (Animator* anim = Animators::Of(t->gameObject()))
        anim->SetInteger(kFearInt, on ? static_cast<int>(i) + 1 : 0);
    }
  };
  apply(AllSpawnEnemy);
  apply(AllSpawnPolice);
}

Coroutine InGame::FearSequence() {
  // Held as a weak reference because the civilian may be destroyed during the wait below; it is
  // tested again before the fear is taken off.
  ObjectRef<Transform> civil = AllSpawnCivil.empty() ? nullptr : AllSpawnCivil[0].get();
  if (civil)
    if (Animator* anim = Animators::Of(civil->gameObject())) anim->SetBool(kFearBool, true);
  // Drops the director's scheduled calls, such as a pending alarm or an earlier hostage death. It
  // has to come before the Invoke below, which would otherwise be cancelled with them.
  CancelInvoke();
  // Only a mission row with a hostageDeath function schedules the execution; the function's result
  // is the delay.
  LevelController_Korvid* lc = LevelController_Korvid::instance.get();
  if (const MissionRow* row = lc ? MissionTable::Row(lc->Mission) : nullptr; row && row->hostageDeath)
    Invoke("KillCivil", row->hostageDeath());
  SetFear(true);
  co_await WaitForSeconds(kFearSeconds);
  if (civil)
    if (Animator* anim = Animators::Of(civil->gameObject())) anim->SetBool(kFearBool, false);
  SetFear(false);
}

void InGame::UfoAlert() {
  QorxmaqStart();
  // Each alert starts the fear sequence, but the soldiers are turned towards the alert point only
  // on the first one.
  if (UfoFirstShoot) return;
  for (auto& ref : AllSpawnEnemy) {
    Transform* t = ref.get();
    if (!t) continue;
    AutoTarget* at = t->gameObject()->GetComponent<AutoTarget>();
    if (!at) continue;
    // A character already boarding keeps the target it has instead of being turned to the alert
    // point.
    if (Boarding(t->gameObject())) continue;
    at->autotarget = UfoAlertPoint;
    at->SetTargetUfo(false);
  }
  // Set even when no soldier could be turned, so a later alert does not redirect soldiers that
  // spawned in the meantime.
  UfoFirstShoot = true;
}

void InGame::KillCivil() {
  // This usually runs from a delayed call, so the situation is checked afresh: with no enemy left
  // there is nobody to execute the hostage.
  if (AllSpawnEnemyCount <= 0 || AllSpawnCivil.empty()) return;
  Transform* civil = AllSpawnCivil[0].get();
  if (!civil) return;
  // The hit check leads to the health manager that takes the damage. It may sit on the civilian or
  // on a body part below, so both places are searched.
  HitCheck* hc = civil->gameObject()->GetComponent<HitCheck>();
  if (!hc) hc = civil->gameObject()->GetComponentInChildren<HitCheck>(true);
  if (!hc || !hc->healthManager) return;
  // No shooter is involved, so the director's own position serves as the origin of the damage.
  Vector3 at = transform()->position();
  // A civilian's own failure panel then says the hostage was executed.
  if (auto* hostage = dynamic_cast<CivilHealth*>(hc->healthManager.get())) hostage->Execute(at);
  else hc->healthManager->TakeDamage(at, at, kKillCivilDamage, nullptr, nullptr);
}

// The pointer accessors from here on give null when the reference is unset or its target is
// destroyed, so ask again rather than keep the result.
Camera* InGame::levelCamera() const { return LevelCamera.get(); }
Image* InGame::crossHair() const { return CrossHair.get(); }
Image* InGame::crossHairCount() const { return CrossHairCount.get(); }
Image* InGame::scope() const { return Scope.get(); }
GameObject* InGame::fireButton() const { return shootButton.get(); }
GameObject* InGame::grenadeButton() const { return GrenadeButton.get(); }
Slider* InGame::zoom() const { return zoomSlider.get(); }
const std::vector<ObjectRef<GameObject>>& InGame::deadFalse() const { return DeadFalse; }
Image* InGame::overlay() const { return Overlay.get(); }
const std::vector<ObjectRef<Transform>>& InGame::allSpawnEnemy() const { return AllSpawnEnemy; }
int InGame::allSpawnEnemyCount() const { return AllSpawnEnemyCount; }

void InGame::RemoveRealTimeEnemy(Transform* soldier) {
  // A destroyed entry reads as null, so passing null clears out the entries whose soldiers are
  // gone.
  std::erase_if(AllSpawnEnemyRealTime, [&](const ObjectRef<Transform>& t) { return t.get() == soldier; });
}

// A fear sequence that starts within kAlarmDelay cancels this alarm, because FearSequence drops
// all scheduled calls.
void InGame::NewEnemyAlarm() { Invoke("EnemyAlarmInvoke", kAlarmDelay); }

void InGame::EnemyAlarm() { Invoke("EnemyAlarmInvoke", kAlarmDelay); }

void InGame::EnemyAlarmInvoke() {
  PlaySource(AlarmSource.get());
  Animators::PlayFromStart(AlarmAnim.get());
  if (AudioEnvironment* ambience = alarmAmbience.get()) ambience->playIndirect(kAlarmTag);
  // The list is walked when the alarm rings, not when it was raised, so soldiers added during the
  // delay are alerted and destroyed ones are skipped. Entries without an EnemyHealth are left out.
  for (auto& ref : AllSpawnEnemy)
    if (Transform* t = ref.get())
      if (EnemyHealth* health = t->gameObject()->GetComponent<EnemyHealth>()) health->nearAlert();
  Debug::Log("EnemyAlarm");
}

void InGame::KillEnemeySound(bool HeadShoot) {
  // Comes first and for both kinds of kill; the flag tells the feedback whether to show the
  // body-shot score.
  if (HitFeedback* feedback = hitFeedback.get()) feedback->Kill(HeadShoot);
  if (HeadShoot) {
    PlaySource(HeadShootHurt.get());
    Animators::PlayFromStart(ShootAnimationHead.get());
    PlayClipOn(ShootAnimationSource.get(), ShootAnimationClip, 1);
  } else {
    // An empty list has to be ruled out before the draw, since there would be no valid index to
    // pick.
    if (AudioSource* hurt = Hurt.get(); hurt && !HurtClip.empty()) {
      hurt->clip = HurtClip[Random::Range(0, static_cast<int>(HurtClip.size()))];
      hurt->Play();
    }
    Animators::PlayFromStart(ShootAnimationPerfect.get());
    PlayClipOn(ShootAnimationSource.get(), ShootAnimationClip, 0);
  }
}

void InGame::OnlyShoot() {
  if (HitFeedback* feedback = hitFeedback.get()) feedback->Hit();
  Animators::PlayFromStart(ShootAnimation.get());
  PlayClipOn(ShootAnimationSource.get(), ShootAnimationClip, 2);
}

void InGame::BarelSpawnFunction() {
  GameObject* parent = GameObject::Create("BarelAlla");
  // The parent is made even when no barrel is placed, so EmptyObj points at a new object after
  // each call.
  EmptyObj = parent;
  // Without a barrel template or a point to put one, the mission has no barrels to count.
  int n = Barel && !BarelSpawn.empty() ? Random::Range(0, kMaxBarrels + 1) : 0;
  // The draw runs from 0 to kMaxBarrels inclusive; the added 1 makes up for the exclusive upper
  // bound.
  LevelController_Korvid* lc = LevelController_Korvid::instance.get();
  if (lc) lc->BarelDynamic = n;
  for (int i = 0; i < n; ++i) {
    Transform* point = BarelSpawn[Random::Range(0, static_cast<int>(BarelSpawn.size()))].get();
    if (!point) continue;
    // The template may be an inactive scene object; every placed barrel is live.
    Object::Instantiate(Barel->gameObject(), point->position(), point->rotation(), parent->transform())
        ->SetActive(true);
  }
  // The barrel objective is shown only when the draw gave at least one, so a draw of 0 does not
  // ask the player for barrels.
  if (n > 0 && lc) lc->ShowSlot(ObjectiveSlot::kBarrels);
}

void InGame::ChangeMap() {
  if (MapVariation* map = randomMap.get()) map->ChangeTile();
  // These components are switched on even when the scene has no map variation to change.
  for (auto& c : replace)
    if (c) c->SetEnabled(true);
}

void InGame::MissionComplete() {
  // The panel belongs to the level controller; this forwards to it, so EndSequence and calls by
  // name take the same path.
  if (LevelController_Korvid* lc = LevelController_Korvid::instance.get()) lc->MissionComplete();
}

// The scene is chosen by its number, so changing the scene order would change what a restart
// loads.
void InGame::Restart() { SceneManager::LoadScene(1); }

void InGame::nearTest() {
  LevelController_Korvid* lc = LevelController_Korvid::instance.get();
  GameObject* player = lc && lc->Player ? lc->Player->gameObject() : nullptr;
  PlayerCheck* check = player ? player->GetComponent<PlayerCheck>() : nullptr;
  // Does nothing unless the whole chain from level controller to camera is there. A near plane of
  // 1 stops the camera drawing anything closer than one unit.
  if (check && check->cameraMain) check->cameraMain->nearClipPlane = 1.0f;
}

}  // namespace sl::game
