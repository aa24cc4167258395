// A scene file with the director's spawn groups and the controller's objective lines loads
// and plays its mission: the shapes content writes for these records.
#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/core/SceneManager.h"
#include "tests/game/mission/MissionFixture.h"

namespace sl::game::test {
namespace {

// Fields refer to objects and components by their ids: "slot0" is an object, while "value0" and
// "count0" are Text components on children. The soldier and the player are inactive templates that
// the director and the controller copy. Three soldiers share two spawn points, so the spawn count
// must come from SpawnCountEnemy and not from the number of points.
const char* kScene = R"({"objects": [
  {"name": "Soldier", "id": "soldier", "active": false, "components": [{"type": "StateController"}]},
  {"name": "PointA", "id": "a", "transform": {"position": [1, 0, 40]}},
  {"name": "PointB", "id": "b", "transform": {"position": [2, 0, 40]}},
  {"name": "PlayerTemplate", "id": "playerTemplate", "active": false, "components": [{"type": "PlayerCheck"}]},
  {"name": "PlayerSpawn", "id": "spawn", "transform": {"position": [0, 12, 0]}},
  {"name": "Scores", "id": "scores", "components": [
    {"type": "GameManager_Korvid", "fields": {"SelectedPlayer": "playerTemplate"}}]},
  {"name": "Slot0", "id": "slot0", "active": false, "children": [
    {"name": "Value", "components": [{"type": "Text", "id": "value0"}]}]},
  {"name": "StartSlot0", "id": "start0", "active": false, "components": [
    {"type": "Idle", "fields": {"countEnemy": "count0"}}], "children": [
    {"name": "Count", "components": [{"type": "Text", "id": "count0"}]}]},
  {"name": "StartPanel", "id": "startPanel", "active": false},
  {"name": "Director", "components": [{"type": "InGame", "fields": {
    "AI_PlayerPack": [{"Name": "soldiers", "PlayerAI": ["soldier"], "SpawnPointEnemy": ["a", "b"],
                       "SpawnCountEnemy": [3]}]}}]},
  {"name": "Controller", "components": [{"type": "LevelController_Korvid", "fields": {
    "_GameManager_Korvid": "scores",
    "PlayerSpawnPoint": ["spawn"],
    "StartMenuPanel": "startPanel",
    "MissionUi": [{"Name": "enemies", "MissionUi": "slot0", "ValueText": "value0"}],
    "MissionUIStart": [{"Name": "enemies", "MissionUi": "start0", "IdleTextString": "Kill them all",
                        "additionalTextString": ""}]}}]}
]})";

class MissionContentTest : public sl::test::GameFixture {
 protected:
  // Writes a small content folder into the test's data folder, so the scene goes through the same
  // check, install and load steps as files on disk. The folders come first because an ofstream
  // does not create them. Each temporary stream closes at the end of its statement, which leaves
  // the files complete before a test reads them.
  MissionContentTest() {
    RegisterGameTypes();
    contentDir = dir + "/content";
    std::filesystem::create_directories(contentDir + "/scenes");
    std::ofstream(contentDir + "/scenes/index.json") << R"({"scenes": ["MissionRoom"]})";
    std::ofstream(contentDir + "/scenes/MissionRoom.json") << kScene;
  }
  std::string contentDir;
};

TEST_F(MissionContentTest, SpawnGroupsAndObjectiveLinesLoadFromASceneFile) {
  ContentReport report = Content::Check(contentDir);
  // Lists every content error as a failure of its own, where a single check on the report would
  // hide which records are wrong.
  for (const auto& e : report.errors) ADD_FAILURE() << e.ToString();
  ASSERT_TRUE(Content::Install(contentDir));
  PlayerPrefs::SetInt("FirstLogin", 1);
  GameManager::SetMissionCount(1);
  SceneManager::LoadScene("MissionRoom");
  // Long enough for the spawns at 1 s and the start panel at 1.5 s.
  app->RunFor(1.6f);
  InGame* director = InGame::instance.get();
  LevelController_Korvid* lc = LevelController_Korvid::instance.get();
  ASSERT_TRUE(director && lc);
  EXPECT_EQ(director->AllSpawnEnemyCount, 3);
  EXPECT_EQ(lc->Player->position(), Vector3(0, 12, 0));
  // The start panel shows the total as "X3"; the line in play, checked at the end, shows enemies
  // left over the total.
  EXPECT_EQ(lc->MissionUIStart[0].MissionUi->GetComponent<Idle>()->countEnemy->text, "X3");
  EXPECT_TRUE(lc->StartMenuPanel->activeSelf());
  lc->FalseStartPanel();
  // The counter text is written during a frame, so one has to pass after play begins.
  app->RunFrames(1);
  EXPECT_EQ(lc->MissionUi[0].ValueText->text, "3/3");
}

}  // namespace
}  // namespace sl::game::test
