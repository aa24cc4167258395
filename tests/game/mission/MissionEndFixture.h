#pragma once
// A headless game scene named "Game" over a fresh store, with every content type registered,
// analytics into the data folder and a count of the scene's loads.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/content/ContentDocument.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/services/AnalyticsSystem.h"
#include "game/RegisterGameTypes.h"
#include "tests/game/AnalyticsLog.h"
#include "tests/game/GameFixture.h"

namespace sl::game::test {

class MissionEndFixture : public sl::test::GameFixture {
 protected:
  MissionEndFixture() {
    Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
    RegisterGameTypes();
    Time::timeScale = 1.0f;
    analyticsFile = dir + "/analytics.jsonl";
    AnalyticsSystem::Get().SetFile(analyticsFile);
    SceneManager::SetBuildList({"Startup", "Game"});
    SceneManager::RegisterScene("Game", [this](Scene&) {
      ++loads;
      return true;
    });
    SceneManager::LoadScene("Game");
    app->Frame();
    loads = 0;
  }
  ~MissionEndFixture() override { Time::timeScale = 1.0f; }

  // Every analytics event written so far.
  std::vector<sl::test::SelectContent> Analytics() {
    AnalyticsSystem::Get().Flush();
    return sl::test::ReadSelectContent(analyticsFile);
  }

  // A template from JSON text, kept alive by the test.
  std::shared_ptr<Template> MakeTemplate(const std::string& json) {
    std::string error;
    auto doc = ContentDocument::Parse(json, error);
    EXPECT_TRUE(doc) << error;
    return std::make_shared<Template>("test/Marker.json", doc);
  }

  std::string analyticsFile;
  int loads = 0;  // loads of "Game" since the fixture's own
};

}  // namespace sl::game::test
