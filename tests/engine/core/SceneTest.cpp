/*
 * Checks scene loading by name and by index, at once and in the background, including objects that
 * persist and loads that fail. A load is only requested by the call and takes effect as the app
 * runs frames, so the tests call Frame before they look at the result. Scenes are small builder
 * functions that return whether they loaded, and the build list maps indices to names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/Recorder.h"

using namespace sl;

namespace {

// The position in the list is the build index: Startup 0, Menu 1, Game 2. Builders capture name by
// value because they run long after the loop variable is gone, and builds counts how often one has
// run.
struct SceneTest : ::testing::Test {
  Application app;
  int builds = 0;
  SceneTest() {
    SceneManager::SetBuildList({"Startup", "Menu", "Game"});
    for (const char* n : {"Startup", "Menu", "Game"}) {
      std::string name = n;
      SceneManager::RegisterScene(name, [this, name](Scene&) {
        ++builds;
        GameObject::Create(name + " root");
        return true;
      });
    }
  }
};

TEST_F(SceneTest, LoadByNameAndIndexAtEndOfFrame) {
  SceneManager::LoadScene("Menu");
  EXPECT_EQ(GameObject::Find("Menu root"), nullptr);
  app.Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_NE(GameObject::Find("Menu root"), nullptr);
  SceneManager::LoadScene(2);
  app.Frame();
  EXPECT_EQ(GameObject::Find("Menu root"), nullptr);
  EXPECT_NE(GameObject::Find("Game root"), nullptr);
}

TEST_F(SceneTest, PersistentObjectsSurviveLoads) {
  GameObject* keep = GameObject::Create("Keep");
  Object::DontDestroyOnLoad(keep);
  // The child is not marked itself; it survives because its parent does.
  GameObject* child = GameObject::Create("Child", keep->transform());
  ObjectRef<GameObject> lost = GameObject::Create("Lost");
  SceneManager::LoadScene("Menu");
  app.Frame();
  EXPECT_EQ(GameObject::Find("Keep"), keep);
  EXPECT_EQ(GameObject::Find("Keep/Child"), child);
  EXPECT_FALSE(lost);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  SceneManager::SetAsyncLoadSeconds(0.2f);
  auto op = SceneManager::LoadSceneAsync("Game");
  op->allowSceneActivation = false;
  float last = 0.0f;
  // 120 frames are about 2 s, far beyond the 0.2 s load time, so it is the flag and not the clock
  // that holds progress at 0.9.
  for (int i = 0; i < 120; ++i) {
    app.Frame();
    EXPECT_GE(op->progress(), last);
    EXPECT_LE(op->progress(), 0.9f);
    last = op->progress();
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  // The builder has not run at all while activation is held back.
  EXPECT_EQ(builds, 0);
  op->allowSceneActivation = true;
  app.Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
}

TEST_F(SceneTest, ALoadThatFailsIsReportedToItsOperationAndItsListeners) {
  SceneManager::RegisterScene("Broken", [](Scene&) {
    GameObject::Create("Half built");
    return false;
  });
  std::vector<std::pair<std::string, bool>> seen;  // scene name, loaded
  int hook = SceneManager::AddSceneLoaded([&](Scene& s) { seen.emplace_back(s.name(), s.isLoaded()); });
  struct Case {
    const char* scene;
    bool loads;
  };
  // Good and bad scenes are mixed so that a result left over from one load would show in the next.
  // "Nowhere" has no builder, while "Broken" has one that returns false.
  for (Case c : {Case{"Menu", true}, Case{"Broken", false}, Case{"Nowhere", false}, Case{"Game", true}}) {
    auto op = SceneManager::LoadSceneAsync(c.scene);
    // The frame limit turns a load that never finishes into a failed assertion instead of a hang.
    for (int i = 0; i < 200 && !op->isDone(); ++i) app.Frame();
    ASSERT_TRUE(op->isDone()) << c.scene;
    EXPECT_EQ(op->failed(), !c.loads) << c.scene;
    // A scene that failed still becomes the active one, but reads as not loaded.
    EXPECT_EQ(SceneManager::GetActiveScene().isLoaded(), c.loads) << c.scene;
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), std::make_pair(std::string(c.scene), c.loads));
  }
  // The listener refers to the local seen, so it must be removed before the test returns.
  SceneManager::RemoveSceneLoaded(hook);
}

TEST_F(SceneTest, UnknownSceneLogsAndKeepsTheCurrentOne) {
  LogCapture capture;
  SceneManager::LoadScene("Menu");
  app.Frame();
  SceneManager::LoadScene(7);
  app.Frame();
  EXPECT_TRUE(capture.Contains("build index 7", LogType::Error));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
}

TEST_F(SceneTest, AFailedLoadIsReportedToTheHandlerOnce) {
  SceneManager::RegisterScene("Broken", [](Scene&) {
    Debug::LogError("Broken.json: cut short");
    return false;
  });
  std::vector<std::string> failed;
  SceneManager::SetLoadFailedHandler([&failed](const std::string& scene) { failed.push_back(scene); });
  LogCapture quiet;
  SceneManager::LoadScene("Menu");
  app.Frame();
  SceneManager::LoadScene("Broken");
  app.Frame();
  auto op = SceneManager::LoadSceneAsync("Broken");
  app.RunFrames(30);
  EXPECT_TRUE(op->isDone());
  SceneManager::LoadScene(7);
  SceneManager::LoadSceneAsync(9);
  app.RunFrames(2);
  // Menu loads and is not listed. The two Broken loads, one direct and one in the background, give
  // one entry each, and a bad index is reported as text because it has no scene name.
  EXPECT_EQ(failed, (std::vector<std::string>{"Broken", "Broken", "build index 7", "build index 9"}));
  SceneManager::SetLoadFailedHandler(nullptr);
}

}  // namespace
