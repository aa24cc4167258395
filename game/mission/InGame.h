#pragma once
// The game scene's director and registry: the lists of spawned enemies, civilians and police,
// the remaining-enemy count whose reaching zero completes the mission, the scene objects other
// components share, and the scene-wide reactions (the civilians' fear sequence, the alien
// alert, the enemy alarm, hit feedback, barrel placement and the end sequence). The rooms below
// see it as their LevelView (the shared scene objects) and MissionEvents (what they report).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/ai/MapVariation.h"
#include "game/ai/MissionEvents.h"
#include "game/links/InterfaceRef.h"
#include "game/mission/AiPlayerPack.h"
#include "game/weapon/LevelView.h"

namespace sl {
class Animator;
class AudioClip;
class AudioSource;
class Camera;
class Canvas;
class Image;
class Slider;
}  // namespace sl

namespace sl::game {

class AudioEnvironment;
class HitFeedback;

class InGame : public Component, public LevelView, public MissionEvents {
  SL_OBJECT(InGame, Component)

 public:
  static inline ObjectRef<InGame> instance;  // the director of the loaded scene
  static constexpr float kFearSeconds = 3.25f;        // length of the fear sequence [Units: s]
  static constexpr float kAlarmDelay = 1.0f;          // alarm after the request [Units: s]
  static constexpr float kEndDelay = 0.5f;            // each step of the end sequence [Units: s]
  static constexpr int kMaxBarrels = 4;               // barrels placed: 0 to this, uniform
  static constexpr float kKillCivilDamage = 100.0f;
  static constexpr const char* kAlarmTag = "alarm";   // the ambience entries the alarm plays

  ObjectRef<Slider> HealthBarSlider;                       // player health bar
  ObjectRef<AudioSource> HealthAudio;                      // health-kit sounds
  std::vector<std::shared_ptr<AudioClip>> HealthAudioClip;
  ObjectRef<GameObject> shootButton;                       // fire button
  ObjectRef<GameObject> GrenadeButton;                     // grenade button
  ObjectRef<Slider> zoomSlider;                            // scope zoom control
  bool IsDebugMission = false;                             // kept for scene wiring
  InterfaceRef<MapVariation> randomMap;                    // the map variation, when present
  ObjectRef<Canvas> HurtCanvas;                            // damage overlay
  bool Testing = false;                                    // enemy deaths are not counted
  bool AlarmEnemy = false;                                 // the enemies start alarmed
  std::vector<AiPlayerPack> AI_PlayerPack;                 // the 18 spawn groups
  std::vector<AiPlayerPack> stage2Zombi;                   // kept for scene wiring
  std::vector<AiPlayerPack> stage3HeadShot;                // kept for scene wiring
  std::vector<ObjectRef<Transform>> AllSpawnEnemyRealTime; // mission-2 soldiers still alive
  std::vector<ObjectRef<Transform>> AllSpawnEnemy;         // every spawned enemy, in spawn order
  std::vector<ObjectRef<Transform>> AllSpawnPolice;        // every spawned police officer
  int AllSpawnEnemyCount = 0;                              // enemies remaining
  int AllSpawnPoliceCount = 0;                             // police spawned
  std::vector<ObjectRef<Transform>> UfoAlertPoint;         // the aliens' alert destinations
  std::vector<ObjectRef<Transform>> AllSpawnCivil;         // [0] is the civilian of the fear sequence
  int AllSpawnCivilCount = 0;                              // civilians spawned
  ObjectRef<Transform> Barel;                              // barrel template
  std::vector<ObjectRef<Transform>> BarelSpawn;            // barrel spawn points
  std::vector<ObjectRef<Transform>> BarelTransform;        // kept for scene wiring
  ObjectRef<AudioSource> Hurt;                             // body-hit sounds
  std::vector<std::shared_ptr<AudioClip>> HurtClip;
  ObjectRef<AudioSource> HeadShootHurt;                    // head-shot sound
  ObjectRef<Animator> ShootAnimation;                      // hit feedback animations
  ObjectRef<Animator> ShootAnimationPerfect;
  ObjectRef<Animator> ShootAnimationHead;
  ObjectRef<AudioSource> ShootAnimationSource;             // hit feedback sounds
  std::vector<std::shared_ptr<AudioClip>> ShootAnimationClip;  // 3: body, head, hurt
  ObjectRef<HitFeedback> hitFeedback;                      // the reticle's hit and kill markers
  ObjectRef<Image> CrossHair;                              // aiming HUD
  ObjectRef<Image> CrossHairCount;
  ObjectRef<Image> Scope;
  std::shared_ptr<AudioClip> woodHitSfx;                   // kept for scene wiring
  std::shared_ptr<AudioClip> LasthitSfx;
  ObjectRef<Camera> LevelCamera;                           // the scene's overview camera
  ObjectRef<GameObject> EmptyObj;                          // the barrels' parent, made at set-up
  std::vector<ObjectRef<Component>> replace;               // material replacements, enabled by ChangeMap
  ObjectRef<AudioSource> AlarmSource;                      // alarm siren
  ObjectRef<Animator> AlarmAnim;                           // alarm HUD animation
  ObjectRef<AudioEnvironment> alarmAmbience;               // its "alarm" entries sound with the alarm
  ObjectRef<Transform> UFOParent;                          // the alien ship
  ObjectRef<Transform> UFOTransform;
  ObjectRef<Transform> UFOTransformLine;                   // its beam
  ObjectRef<GameObject> UFOyaQacanXarakter;                // the alien fleeing to the ship, or none
  bool UfoFirstShoot = false;                              // the alien alert has happened
  std::vector<ObjectRef<GameObject>> DeadFalse;            // HUD objects hidden at the end
  ObjectRef<Animator> FaidAnimation;                       // kept for scene wiring
  ObjectRef<Image> Overlay;                                // end-of-mission overlay

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // What characters and props report (MissionEvents).
  void FinisCount() override;
  void QorxmaqStart() override;
  void UfoAlert() override;
  void NewEnemyAlarm() override;
  void EnemyAlarm() override;
  void KillEnemeySound(bool HeadShoot) override;
  void OnlyShoot() override;
  void RemoveRealTimeEnemy(Transform* soldier) override;
  bool missionWon() const override { return endStarted_; }
  bool alarmEnemy() const override { return AlarmEnemy; }
  GameObject* fleeingAlien() const override { return UFOyaQacanXarakter.get(); }
  void SetFleeingAlien(GameObject* alien) override { UFOyaQacanXarakter = alien; }
  Transform* ufoTransform() const override { return UFOTransform.get(); }
  Transform* ufoTransformLine() const override { return UFOTransformLine.get(); }

  // The shared scene objects (LevelView).
  Camera* levelCamera() const override;
  Image* crossHair() const override;
  Image* crossHairCount() const override;
  Image* scope() const override;
  GameObject* fireButton() const override;
  GameObject* grenadeButton() const override;
  Slider* zoom() const override;
  const std::vector<ObjectRef<GameObject>>& deadFalse() const override;
  Image* overlay() const override;
  const std::vector<ObjectRef<Transform>>& allSpawnEnemy() const override;
  int allSpawnEnemyCount() const override;

  void KillCivil();
  void EnemyAlarmInvoke();
  void BarelSpawnFunction();
  void ChangeMap();
  void MissionComplete();
  void Restart();
  void nearTest();

 private:
  bool endStarted_ = false;  // the end sequence runs once per scene
  Coroutine EndSequence();
  Coroutine FearSequence();
  // Sets "Qorxmaqİnt" on every live, not running enemy (i + 1, or 0 when clear) and police officer.
  void SetFear(bool on);
};

}  // namespace sl::game
