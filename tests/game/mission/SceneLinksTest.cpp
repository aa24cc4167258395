// Other rooms reach the director and the controller only by reflected names; these are the
// names and shapes they rely on.
#include "game/ai/AiSceneLinks.h"
#include "game/weapon/NamedAccess.h"
#include "tests/game/mission/MissionFixture.h"

namespace sl::game::test {
namespace {

using SceneLinksTest = MissionFixture;

TEST_F(SceneLinksTest, SoldiersReachTheDirectorByName) {
  BeginAndSpawn(2);
  EXPECT_TRUE(AiSceneLinks::AlarmEnemy());
  ASSERT_EQ(director->AllSpawnEnemyRealTime.size(), 6u);
  Transform* first = director->AllSpawnEnemyRealTime[0].get();
  AiSceneLinks::RemoveRealTimeEnemy(first);
  EXPECT_EQ(director->AllSpawnEnemyRealTime.size(), 5u);
  EXPECT_EQ(std::count(director->AllSpawnEnemyRealTime.begin(), director->AllSpawnEnemyRealTime.end(), first), 0);
  for (int i = 0; i < 6; ++i) AiSceneLinks::FinisCount();
  EXPECT_EQ(director->AllSpawnEnemyCount, 0);
  app->RunFor(1.2f);
  EXPECT_TRUE(lc->MissionCompletePanel->activeSelf());
}

TEST_F(SceneLinksTest, TheRifleAndTheSoldiersFindTheControllersPlayerAndItemButtons) {
  Camera* camera = GameObject::Create("PlayerCamera")->AddComponent<Camera>();
  playerTemplate->GetComponent<PlayerCheck>()->cameraMain = camera;
  BeginAndSpawn(1);
  EXPECT_EQ(AiSceneLinks::PlayerCamera(), camera);
  Component* named = NamedAccess::FindInScene("LevelController_Korvid");
  EXPECT_EQ(named, lc);
  EXPECT_EQ(NamedAccess::RefOf<Text>(named, "GrenadeCountIG"), lc->GrenadeCountIG.get());
  EXPECT_EQ(NamedAccess::ObjectOf(named, "GrenadeButtonInGame"), lc->GrenadeButtonInGame.get());
  EXPECT_TRUE(NamedAccess::Call(named, "MissionFailed"));
  EXPECT_TRUE(lc->MissionFailedPanel->activeSelf());
}

}  // namespace
}  // namespace sl::game::test
