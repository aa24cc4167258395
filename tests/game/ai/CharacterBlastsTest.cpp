// The content's characters caught by a barrel, a car or a grenade: the blast finds them through
// the zones on their bones, kills the zombies and gunmen as counted kills, and a civilian or police
// officer caught fails the mission.
#include "CharacterFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/ai/CarBeng.h"
#include "game/ai/CivilHealth.h"
#include "game/ai/EnemyHealth.h"
#include "game/ai/ExplosiveBarrelScript.h"
#include "game/ai/ZombiHealth.h"
#include "game/progress/GameManager.h"
#include "game/weapon/GrenadeScript.h"

namespace sl::aitest {
namespace {

struct CharacterBlasts : Characters {
  void SetUp() override {
    Characters::SetUp();
    GameManager::isGameOver = false;
  }
  void TearDown() override { GameManager::isGameOver = false; }

  void SetOff(const std::string& kind, const Vector3& at) {
    // The object is named after its kind, and the clean-up at the end of the test finds it by that
    // name. A kind other than "Barrel" or "Car" is built as a grenade.
    GameObject* go = GameObject::Create(kind);
    go->transform()->SetPosition(at);
    if (kind == "Barrel") {
      go->SetTag("ExplosiveBarrel");
      go->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
      go->AddComponent<Rigidbody>()->SetMass(40.0f);
      // Started directly, so no shot has to strike it first.
      go->AddComponent<ExplosiveBarrelScript>()->SetOff();
    } else if (kind == "Car") {
      go->SetTag("CarBeng");
      go->AddComponent<BoxCollider>()->SetSize({1.6f, 0.8f, 4.0f});
      go->AddComponent<CarBeng>()->SetOff();
    } else {
      // Dropped: it strikes the floor and its fuse starts.
      go->transform()->SetPosition(at + Vector3{0, 0.5f, 0});
      go->AddComponent<CapsuleCollider>()->SetRadius(0.08f);
      go->AddComponent<Rigidbody>();
      auto* grenade = go->AddComponent<GrenadeScript>();
      // No throw, so it falls straight down from half a unit. That takes about a third of a second
      // under ordinary gravity, and with the 0.1 s fuse it fits well inside the test's 2.5 s.
      grenade->throwForce = 0.0f;
      grenade->grenadeTimer = 0.1f;
    }
  }
};

TEST_F(CharacterBlasts, EachKindOfBlastReachesEachCharacterThroughItsBones) {
  struct Who {
    const char* prefab;
    bool protectedOne;  // its death fails the mission
  } characters[] = {
      {"prefabs/Zombie.json", false},
      {"prefabs/Gunman.json", false},
      {"prefabs/Civilian.json", true},
      {"prefabs/Police.json", true},
  };
  for (const char* kind : {"Barrel", "Car", "Grenade"})
    for (const Who& w : characters) {
      SCOPED_TRACE(std::string(kind) + " beside " + w.prefab);
      // These three outlast a pairing: the flag is static and the level and scores are shared. A
      // civilian's failure left standing would spoil the next zombie's check.
      GameManager::isGameOver = false;
      level->failures.clear();
      scores->KillCount = 0;
      GameObject* go = Make(w.prefab, {2.0f, 0, 0});
      ASSERT_NE(go, nullptr);
      // The blast may remove the character while the frames run; this reference tells afterwards
      // whether it is still there.
      ObjectRef<GameObject> character = go;
      app.Frame();
      SetOff(kind, {0, 0, 0});
      app.RunFor(2.5f);
      if (w.protectedOne) {
        EXPECT_TRUE(GameManager::isGameOver);
        ASSERT_EQ(level->failures.size(), 1u) << "one failure, however many zones the blast caught";
        auto* civil = go->GetComponent<CivilHealth>();
        ASSERT_NE(civil, nullptr);
        EXPECT_TRUE(civil->dead);
      } else {
        EXPECT_FALSE(GameManager::isGameOver);
        EXPECT_EQ(scores->KillCount, 1) << "one kill, however many zones the blast caught";
        // A gunman that is still in the scene must be dead or have lost its health component. For
        // a zombie the kill count alone decides.
        if (character && w.prefab == std::string("prefabs/Gunman.json")) {
          auto* health = go->GetComponent<EnemyHealth>();
          EXPECT_TRUE(health == nullptr || health->dead);
        }
      }
      if (character) Object::DestroyImmediate(character.get());
      // The explosive may or may not have removed itself; one left behind would stand in the next
      // pairing's blast.
      for (GameObject* o : AllGameObjects())
        if (o->name() == kind) Object::DestroyImmediate(o);
      app.Frame();
    }
}

}  // namespace
}  // namespace sl::aitest
