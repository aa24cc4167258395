// Scenes from the content folder through SceneManager, the content check, and button bindings.
#include "ContentFixture.h"
#include "engine/content/Content.h"
#include "engine/content/MethodBinding.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"

namespace sl {
namespace {

// Runs a small game folder through Content::Install, SceneManager and Content::Check, and invokes
// method bindings loaded from a scene. WriteGame writes a folder without errors; tests then add or
// overwrite files before installing or checking it. Scene switches go through
// SceneManager::LoadScene followed by a Frame, and results are read from the world, the captured
// log or the returned report.
class SceneContentTest : public ContentFixture {
 protected:
  // The layer name Enemy is defined in the index and used by the Soldier template. Both soldiers
  // in Game come from that template and refer to the same stats file.
  void WriteGame() {
    Write("scenes/index.json", R"({"scenes": ["Menu", "Game"], "layers": {"Enemy": 8}})");
    Write("scenes/Menu.json", R"({"objects": [{"name": "Title"}]})");
    Write("prefabs/Soldier.json", R"({"name": "Soldier", "layer": "Enemy", "components": [
        {"type": "ContentProbe", "fields": {"asset": "probes/stats.json", "target": "head"}}],
      "children": [{"id": "head", "name": "Head"}, {"name": "Rifle"}]})");
    Write("probes/stats.json", R"({"type": "ProbeAsset", "fields": {"speed": 3}})");
    Write("scenes/Game.json", R"({"objects": [
        {"name": "Level", "children": [{"name": "Ground"}, {"name": "Wall", "active": false}]},
        {"template": "prefabs/Soldier.json", "name": "Soldier 1"},
        {"template": "prefabs/Soldier.json", "name": "Soldier 2"}]})");
  }
  // Names in the world's own order, so comparing two lists checks the order of the objects too.
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (GameObject* go : World::Current().Objects()) out.push_back(go->name());
    return out;
  }
};

TEST_F(SceneContentTest, ASceneLoadedUnloadedAndLoadedAgainLeavesNothingBehind) {
  WriteGame();
  ASSERT_TRUE(Content::Install(dir_));
  EXPECT_EQ(SceneManager::buildList(), (std::vector<std::string>{"Menu", "Game"}));
  EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 8);

  std::size_t empty = World::Current().objectCount();
  SceneManager::LoadScene("Game");
  app_.Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
  std::vector<std::string> game = Names();
  // Level, Ground and Wall make 3, and two soldiers with a Head and a Rifle each make 6. The
  // inactive Wall counts as well.
  ASSERT_EQ(game.size(), empty + 9);
  // Held as an ObjectRef, not a raw pointer, so it can still be tested once the object is
  // destroyed.
  ObjectRef<GameObject> soldier = GameObject::Find("Soldier 1");
  ASSERT_TRUE(soldier);
  EXPECT_EQ(soldier->layer(), 8);
  int files = AssetCache::Main().filesRead();

  // Index 0 is Menu, the first entry of the build list.
  SceneManager::LoadScene(0);
  app_.Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
  EXPECT_EQ(World::Current().objectCount(), empty + 1);
  EXPECT_FALSE(soldier);

  SceneManager::LoadScene("Game");
  app_.Frame();
  EXPECT_EQ(Names(), game);
  EXPECT_EQ(World::Current().objectCount(), empty + 9);
  // The count was taken after the first Game load, so neither Menu nor the second Game load has
  // raised it.
  EXPECT_EQ(AssetCache::Main().filesRead(), files);
  // Two soldiers in each of two loads refer to the stats asset, four references in all, yet it was
  // made once. The fixture sets this counter to 0 for each test.
  EXPECT_EQ(ProbeAsset::created, 1);
}

TEST_F(SceneContentTest, ABrokenSceneLogsItsErrorsAndBuildsNothing) {
  WriteGame();
  // Half is valid and comes before the faulty object, so the empty world below shows that a scene
  // is not built in part.
  Write("scenes/Broken.json", R"({"objects": [{"name": "Half"}, {"name": "Bad", "components": [{"type": "Nope"}]}]})");
  ASSERT_TRUE(Content::Install(dir_));
  LogCapture log;
  SceneManager::LoadScene("Broken");
  app_.Frame();
  EXPECT_TRUE(log.Contains("scenes/Broken.json: /Bad: unknown component \"Nope\"", LogType::Error));
  EXPECT_TRUE(World::Current().Objects().empty());
  // Names that are not scene names never reach the file system.
  EXPECT_FALSE(Content::LoadScene("../prefabs/Soldier"));
  EXPECT_TRUE(log.Contains("bad scene name \"../prefabs/Soldier\"", LogType::Error));
}

TEST_F(SceneContentTest, ABrokenIndexIsReported) {
  // Three separate faults: a repeated scene, a name with a slash, and a layer above 31.
  Write("scenes/index.json", R"({"scenes": ["Menu", "Menu", "a/b"], "layers": {"Enemy": 40}})");
  LogCapture log;
  EXPECT_FALSE(Content::Install(dir_));
  EXPECT_TRUE(log.Contains("scenes/index.json: field \"scenes[1]\": scene \"Menu\" listed twice", LogType::Error));
  EXPECT_TRUE(log.Contains("scenes/index.json: field \"scenes[2]\": bad scene name \"a/b\"", LogType::Error));
  EXPECT_TRUE(log.Contains("scenes/index.json: field \"layers.Enemy\": layer 40 is out of range 0-31", LogType::Error));
  // The first Menu entry stays in the list even though Install returned false.
  EXPECT_EQ(SceneManager::buildList(), std::vector<std::string>{"Menu"});
}

TEST_F(SceneContentTest, TheCheckLoadsEverythingWithoutRunningGameCode) {
  WriteGame();
  // No scene refers to this template or to the two files after it, so the check has to find them
  // by walking the folder.
  Write("prefabs/Spare.json", R"({"name": "Spare"})");
  Write("probes/unused.json", R"({"type": "ProbeAsset"})");
  Write("tables/rifles.json", R"([1, 2, 3])");
  // The counter is static and the fixture does not reset it, so earlier tests may have raised it.
  ContentProbe::awakes = 0;
  ContentReport report = Content::Check(dir_);
  EXPECT_TRUE(report.ok()) << Shown(report.errors[0]);
  EXPECT_EQ(report.scenes, 2);
  EXPECT_EQ(report.templates, 2);
  EXPECT_EQ(report.assets, 2);
  // Five files from WriteGame plus the three added here. The table counts as a file but not as a
  // scene, template or asset.
  EXPECT_EQ(report.files, 8);
  EXPECT_EQ(ContentProbe::awakes, 0);
  EXPECT_TRUE(World::Current().Objects().empty());
}

TEST_F(SceneContentTest, TheCheckReportsEveryProblem) {
  WriteGame();
  Write("scenes/index.json", R"({"scenes": ["Menu", "Game", "Lost"], "layers": {"Enemy": 8}})");
  // Hidden.json is reached from this scene and also checked as a template, but its error is
  // expected only once.
  Write("scenes/Menu.json", R"({"objects": [{"name": "Title", "components": [{"type": "ContentProbe", "fields": {"spawn": "prefabs/Hidden.json"}}]}]})");
  Write("elsewhere/Hidden.json", "{}");
  Write("prefabs/Hidden.json", R"({"name": "Hidden", "tag": 3})");
  Write("prefabs/Loop.json", R"({"name": "Loop", "children": [{"template": "prefabs/Loop.json"}]})");
  Write("probes/bad.json", R"({"type": "ProbeAsset", "fields": {"speed": "x"}})");
  // The text is five characters long, so the error is placed at column 6, where the closing
  // bracket is missing.
  Write("tables/broken.json", "[1, 2");
  ContentReport report = Content::Check(dir_);
  // Compares the whole list, so an extra, missing or reordered message fails. Shown replaces the
  // temporary folder with "content", which keeps the text the same on every run.
  EXPECT_EQ(Shown(report.errors), (std::vector<std::string>{
                                      "content/scenes/index.json: scene \"Lost\" has no file scenes/Lost.json",
                                      "content/prefabs/Hidden.json: /Hidden: expected a string, got 3",
                                      "content/prefabs/Loop.json: /Loop: template \"prefabs/Loop.json\" includes itself (prefabs/Loop.json -> prefabs/Loop.json)",
                                      "content/probes/bad.json: field \"speed\": expected a number, got a string",
                                      "content/tables/broken.json: malformed JSON at line 1, column 6: syntax error while parsing array - unexpected end of input; expected ']'",
                                  }));
}

TEST_F(SceneContentTest, AButtonBindingCallsItsMethodWhileTheTargetLives) {
  auto errors = LoadSceneText(R"({"objects": [
      {"id": "menu", "name": "Menu", "components": [{"type": "ContentProbe"}]},
      {"name": "Button", "components": [{"type": "ContentProbe", "fields": {
        "onClick": {"target": "menu", "method": "Add", "argument": 4},
        "onEvents": [{"target": "menu", "method": "Say", "argument": "go"},
                     {"target": "menu", "method": "Pick", "argument": {"object": "menu"}}, null]}}]}]})");
  ASSERT_TRUE(errors.empty()) << errors[0];
  auto* menu = Find<ContentProbe>("Menu");
  auto* button = Find<ContentProbe>("Button");
  button->onClick.Invoke();
  button->onClick.Invoke();
  // The last entry was written as null, so invoking a binding without a target must do no harm.
  for (auto& e : button->onEvents) e.Invoke();
  // Two calls with the argument 4 give 8.
  EXPECT_EQ(menu->sum, 8);
  EXPECT_EQ(menu->said, "go");
  // The id "menu" belongs to the object, so Pick receives the GameObject and not its probe.
  EXPECT_EQ(menu->picked, menu->gameObject());

  // After the Frame below, the menu pointer must not be used again; the binding has to notice by
  // itself that its target is gone.
  Object::Destroy(menu->gameObject());
  app_.Frame();
  // Starts after the Frame, so only what Invoke logs is captured; a dead target is expected to be
  // passed over silently.
  LogCapture log;
  button->onClick.Invoke();
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace sl
