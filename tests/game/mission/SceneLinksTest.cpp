// The rooms below the mission reach the director and the level controller through the
// interfaces they implement, found on the level's "GameController" object.
#include "game/ai/MissionEvents.h"
#include "game/links/GameController.h"
#include "game/weapon/LevelControl.h"
#include "game/weapon/LevelView.h"
#include "tests/game/mission/MissionFixture.h"

namespace sl::game::test {
namespace {

using SceneLinksTest = MissionFixture;

// Checks that the soldiers' calls through MissionEvents act on the same director the fixture
// holds, from raising the alarm to the completed panel.
TEST_F(SceneLinksTest, SoldiersReportToTheDirectorThroughItsEvents) {
  BeginAndSpawn(2);
  MissionEvents* events = GameController::Get<MissionEvents>();
  // The cast gives the address of the director's MissionEvents part, so equality means the lookup
  // found this very object.
  ASSERT_EQ(events, static_cast<MissionEvents*>(director));
  EXPECT_TRUE(events->alarmEnemy());
  ASSERT_EQ(director->AllSpawnEnemyRealTime.size(), 6u);
  // Taken before the removal shortens the list; afterwards the pointer serves only for comparison.
  Transform* first = director->AllSpawnEnemyRealTime[0].get();
  events->RemoveRealTimeEnemy(first);
  EXPECT_EQ(director->AllSpawnEnemyRealTime.size(), 5u);
  EXPECT_EQ(std::count(director->AllSpawnEnemyRealTime.begin(), director->AllSpawnEnemyRealTime.end(), first), 0);
  // Six calls, one for each entry the list held before the removal, bring the count to exactly
  // zero.
  for (int i = 0; i < 6; ++i) events->FinisCount();
  EXPECT_EQ(director->AllSpawnEnemyCount, 0);
  app->RunFor(1.2f);
  EXPECT_TRUE(lc->MissionCompletePanel->activeSelf());
}

TEST_F(SceneLinksTest, TheRifleAndTheSoldiersFindTheControllersPlayerAndItemButtons) {
  Camera* camera = GameObject::Create("PlayerCamera")->AddComponent<Camera>();
  // Set on the template before the mission begins, because the check below expects this camera on
  // the level's own player.
  playerTemplate->GetComponent<PlayerCheck>()->cameraMain = camera;
  BeginAndSpawn(1);
  LevelControl* control = GameController::Get<LevelControl>();
  ASSERT_EQ(control, static_cast<LevelControl*>(lc));
  EXPECT_EQ(control->player(), lc->Player->gameObject());
  ASSERT_TRUE(control->playerCheck());
  EXPECT_EQ(control->playerCheck()->cameraMain.get(), camera);
  EXPECT_EQ(control->grenadeCount(), lc->GrenadeCountIG.get());
  EXPECT_EQ(control->grenadeButtonInGame(), lc->GrenadeButtonInGame.get());
  LevelView* view = GameController::Get<LevelView>();
  ASSERT_EQ(view, static_cast<LevelView*>(director));
  EXPECT_EQ(view->levelCamera(), director->LevelCamera.get());
  EXPECT_EQ(view->allSpawnEnemyCount(), director->AllSpawnEnemyCount);
  // Both texts must be in place before the failure call, which writes its title and its reason
  // into them.
  lc->DeadMainText = NewText("DeadMain");
  lc->DeadAciqlamaText = NewText("DeadWhy");
  control->MissionFailedWith("Civilian died", "Unfortunately, you could not protect the civilian. died");
  EXPECT_TRUE(lc->MissionFailedPanel->activeSelf());
  EXPECT_EQ(lc->DeadMainText->text, "Civilian died");
  EXPECT_EQ(lc->DeadAciqlamaText->text, "Unfortunately, you could not protect the civilian. died");
}

}  // namespace
}  // namespace sl::game::test
