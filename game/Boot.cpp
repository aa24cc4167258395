#include "game/Boot.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/RegisterGameTypes.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/progress/GameManager.h"
#include "game/progress/SettingsApplier.h"
#include "game/progress/StartupSceneManager.h"
#include "game/scenes/DemoScene.h"

namespace sl::game {

namespace {
constexpr const char* kEmptyScene = "Empty";  // a scene with nothing in it, for tools and tests
constexpr int kStartupScene = 0;              // build index of the start-up scene
}  // namespace

BootResult Boot(Application& app, const BootOptions& options) {
  BootResult result;
  RegisterGameTypes();
  LevelController_Korvid::runMissionOverride = options.mission;
  if (!ServicesBootstrap::Install(app, options.services, &result.error)) {
    result.servicesOk = false;
    return result;
  }
  if (!Content::Install(options.contentDir)) {
    result.contentOk = false;
    if (result.error.empty()) result.error = "the scene index of " + options.contentDir + " is broken";
  }
  // The sound recipes render on a worker while the start-up and menu scenes run.
  AudioClip::PrerenderRecipes(Paths::Content("audio"));
  PlayerPrefs::Open();
  for (const auto& [setting, value] : options.settings) PlayerSettings::Set(setting, value);
  SettingsApplier::Install(app);
  // A scene started directly gets the first-run defaults the start-up scene would have written.
  if (!options.firstScene.empty()) StartupSceneManager::FirstRunSetup();
  // The forced mission is saved at once too, so menus and the loading screen show it.
  if (options.mission > 0) GameManager::SetMissionCount(options.mission);
  SceneManager::RegisterScene(kEmptyScene, [](Scene&) { return true; });
  DemoScene::Register();
  if (options.loadFirstScene) {
    if (options.firstScene.empty()) SceneManager::LoadScene(kStartupScene);
    else SceneManager::LoadScene(options.firstScene);
  }
  return result;
}

}  // namespace sl::game
