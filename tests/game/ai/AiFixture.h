#pragma once
// A small level for the soldiers' tests: a floor with a navigation mesh, cover boxes, a player
// stand-in with a health component, soldiers built from the soldier's character and animator,
// a stand-in for the mission director (on the "GameController" object, as the real one is) and
// the scene's score holder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/RegisterAnimationTypes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/ai/CharacterBody.h"
#include "game/ai/ClassStats.h"
#include "game/ai/CoverLookup.h"
#include "game/ai/EnemyAnimation.h"
#include "game/ai/EnemyHealth.h"
#include "game/ai/GeneralStats.h"
#include "game/ai/MissionEvents.h"
#include "game/ai/NearEnemy.h"
#include "game/ai/RegisterAiTypes.h"
#include "game/ai/State.h"
#include "game/ai/StateController.h"
#include "game/progress/GameManager_Korvid.h"
#include "game/weapon/HealthManager.h"
#include "tests/game/weapon/LevelStandIns.h"

namespace sl::aitest {

using namespace sl::game;

constexpr int kCoverLayer = 9;
constexpr int kWallLayer = 10;
constexpr int kPlayerLayer = 11;
constexpr int kSoldierLayer = 12;

// The mission director as the soldiers see it: the scene objects they share and what they
// report, counted.
class MissionDirector : public game::test::DirectorDouble, public MissionEvents {
  SL_OBJECT(MissionDirector, game::test::DirectorDouble)

 public:
  bool AlarmEnemy = false;
  std::vector<ObjectRef<Transform>> AllSpawnEnemyRealTime;
  ObjectRef<GameObject> fleeing;
  int finisCount = 0, onlyShoot = 0, killSounds = 0, headKillSounds = 0, alarms = 0, fears = 0, ufoAlerts = 0;

  void FinisCount() override { ++finisCount; }
  void OnlyShoot() override { ++onlyShoot; }
  void KillEnemeySound(bool headShoot) override {
    ++killSounds;
    headKillSounds += headShoot ? 1 : 0;
  }
  void NewEnemyAlarm() override { ++alarms; }
  void EnemyAlarm() override { ++alarms; }
  void RemoveRealTimeEnemy(Transform* soldier) override {
    std::erase_if(AllSpawnEnemyRealTime, [&](const ObjectRef<Transform>& t) { return t.get() == soldier; });
  }
  void QorxmaqStart() override { ++fears; }
  void UfoAlert() override { ++ufoAlerts; }
  bool won = false;
  bool missionWon() const override { return won; }
  bool alarmEnemy() const override { return AlarmEnemy; }
  GameObject* fleeingAlien() const override { return fleeing.get(); }
  void SetFleeingAlien(GameObject* alien) override { fleeing = alien; }
  ObjectRef<Transform> ufoPoint, ufoLineEnd;  // the UFO's approach point and the end of its line
  Transform* ufoTransform() const override { return ufoPoint.get(); }
  Transform* ufoTransformLine() const override { return ufoLineEnd.get(); }
};

// The player: takes soldiers' hits until its health runs out.
class PlayerHealth : public HealthManager {
  SL_OBJECT(PlayerHealth, HealthManager)

 public:
  float health = 100.0f;
  int hits = 0;
  ObjectRef<GameObject> lastOrigin;
  void TakeDamage(const Vector3&, const Vector3&, float damage, Collider*, GameObject* origin) override {
    if (dead) return;
    ++hits;
    health -= damage;
    lastOrigin = origin;
    if (health <= 0.0f) dead = true;
  }
};

// Records every "AlertCallback" its object hears.
class AlertProbe : public Component {
  SL_OBJECT(AlertProbe, Component)

 public:
  std::vector<Vector3> heard;
  void AlertCallback(Vector3 target) { heard.push_back(target); }
};

// Registers the stand-ins (once per run).
void RegisterStandIns();

struct AiLevel : ::testing::Test {
  Application app;
  std::shared_ptr<GeneralStats> general = std::make_shared<GeneralStats>();
  std::shared_ptr<ClassStats> cls = std::make_shared<ClassStats>();
  GameObject* player = nullptr;
  PlayerHealth* playerHealth = nullptr;
  NavMeshSurface* surface = nullptr;
  std::string savedContent, savedData;
  std::filesystem::path dataDir;

  AiLevel();
  ~AiLevel() override;

  // A floor of size x size with its top at y = 0.
  void Floor(float size = 60.0f);
  // A box on the cover layer that the navigation mesh leaves out.
  GameObject* Cover(const Vector3& centre, const Vector3& size, int layer = kCoverLayer);
  // Builds the navigation mesh from the sources placed so far.
  void BuildNav();
  // The player stand-in: a box collider on the player layer with its health, standing at feet.
  GameObject* Player(const Vector3& feet);
  // A soldier standing at feet facing yaw degrees; its machine starts in `start` (none: idle).
  StateController* Soldier(const Vector3& feet, float yaw = 0.0f, std::shared_ptr<State> start = nullptr,
                           const std::string& name = "Soldier");
  // The scene's director (on an object tagged "GameController") and score holder.
  MissionDirector* Director(bool alarm = false);
  GameManager_Korvid* Counters();
  // The collider on a bone of a soldier.
  static Collider* BoneCollider(StateController* soldier, HumanBodyBones bone);
};

}  // namespace sl::aitest
