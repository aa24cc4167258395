// Gunmen and zombies going for a civilian: gunmen set off with the player in place, frighten
// the hostage on arrival and fight once alerted; whoever arrives spreads round the target.
#include "CharacterFixture.h"
#include "game/ai/GunmanControl.h"
#include "game/ai/SurroundTarget.h"
#include "game/progress/GameManager.h"
#include "game/weapon/AICharacterControl.h"
#include "game/weapon/AutoTarget.h"

namespace sl::aitest {
namespace {

struct Crowd : Characters {
  GameObject* hostage = nullptr;
  void SetUp() override {
    Characters::SetUp();
    GameManager::isGameOver = false;
    hostage = Make("prefabs/Civilian.json", {0, 0, 0});
  }
  // A character of that template going for the hostage, as the spawner sends it.
  GameObject* Towards(const std::string& prefab, const Vector3& feet) {
    GameObject* go = Make(prefab, feet);
    if (!go) return nullptr;
    go->GetComponent<AutoTarget>()->autotarget.emplace_back(hostage->transform());
    // Gunmen here do not see the player stand-in; only what the test does alerts them.
    if (auto* c = go->GetComponent<StateController>()) c->viewRadius = 1.0f;
    return go;
  }
  float FromHostage(GameObject* go) const {
    Vector3 d = go->transform()->position() - hostage->transform()->position();
    d.y = 0.0f;
    return d.magnitude();
  }
};

TEST_F(Crowd, GunmenWaitForThePlayerThenRingTheHostageAndFrightenIt) {
  player->SetActive(false);  // the briefing is open
  std::vector<GameObject*> gunmen = {Towards("prefabs/Gunman.json", {12, 0, 0}),
                                     Towards("prefabs/Gunman.json", {0, 0, -12}),
                                     Towards("prefabs/Gunman.json", {0, 0, 0})};  // put down at the hostage
  for (GameObject* g : gunmen) ASSERT_NE(g, nullptr);
  app.RunFor(3.0f);
  EXPECT_GT(FromHostage(gunmen[0]), 11.0f) << "nobody walks before the player is in place";
  EXPECT_EQ(director->fears, 0);

  player->SetActive(true);
  app.RunFor(20.0f);
  EXPECT_EQ(director->fears, 3) << "each gunman frightens the hostage as he arrives";
  for (GameObject* g : gunmen) {
    EXPECT_TRUE(g->GetComponent<GunmanControl>()->reached);
    EXPECT_NEAR(FromHostage(g), g->GetComponent<SurroundTarget>()->radius, 0.7f) << g->name();
  }
  for (size_t i = 0; i < gunmen.size(); ++i)
    for (size_t j = i + 1; j < gunmen.size(); ++j)
      EXPECT_GT(Vector3::Distance(gunmen[i]->transform()->position(), gunmen[j]->transform()->position()), 1.0f)
          << "they spread round the hostage";
}

TEST_F(Crowd, AnAlertedGunmanStopsWalkingAndFights) {
  GameObject* gunman = Towards("prefabs/Gunman.json", {15, 0, 0});
  ASSERT_NE(gunman, nullptr);
  app.RunFor(1.0f);
  auto* control = gunman->GetComponent<GunmanControl>();
  EXPECT_TRUE(control->started);
  EXPECT_FALSE(control->fighting);
  // A hit wakes him, as it does a soldier.
  Hit(gunman, HumanBodyBones::LeftFoot, 5.0f);
  app.RunFor(0.5f);
  EXPECT_TRUE(control->fighting);
  EXPECT_FALSE(gunman->GetComponent<AICharacterControl>()->enabled()) << "the state machine runs him now";
  EXPECT_EQ(gunman->GetComponent<StateController>()->aimTarget.get(), player->transform());
  EXPECT_FALSE(control->reached);
}

TEST_F(Crowd, ZombiesCrowdACivilianFromAllSidesAndShuffleRoundItNeverThroughIt) {
  std::vector<GameObject*> zombies;
  for (int i = 0; i < 4; ++i) zombies.push_back(Towards("prefabs/Zombie.json", {-10.0f - 1.5f * i, 0, 0}));
  for (GameObject* z : zombies) ASSERT_NE(z, nullptr);
  auto reachedAll = [&] {
    for (GameObject* z : zombies)
      if (!z->GetComponent<SurroundTarget>()->reached()) return false;
    return true;
  };
  for (int i = 0; i < 60 * 30 && !reachedAll(); ++i) app.Frame();
  ASSERT_TRUE(reachedAll());
  app.RunFor(2.0f);  // each walks out to its place
  std::vector<Vector3> placed;
  for (GameObject* z : zombies) {
    EXPECT_NEAR(FromHostage(z), z->GetComponent<SurroundTarget>()->radius, 0.5f);
    placed.push_back(z->transform()->position());
  }
  // Walking in from one side, they still end round the civilian: not all on the side they came from.
  int west = 0;
  for (const Vector3& p : placed) west += p.x < hostage->transform()->position().x ? 1 : 0;
  EXPECT_LT(west, 4);
  // They shuffle on round their prey, never through it.
  float nearest = 1e9f;
  for (int i = 0; i < 60 * 10; ++i) {
    app.Frame();
    for (GameObject* z : zombies) nearest = std::min(nearest, FromHostage(z));
  }
  int moved = 0;
  for (size_t i = 0; i < zombies.size(); ++i)
    moved += Vector3::Distance(zombies[i]->transform()->position(), placed[i]) > 0.5f ? 1 : 0;
  EXPECT_GT(moved, 0);
  EXPECT_GT(nearest, 0.8f);
}

}  // namespace
}  // namespace sl::aitest
