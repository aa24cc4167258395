#pragma once
// The game's start-up, one sequence for the executable, the integration tests and the
// benchmark: every type content can name, the platform services, the content folder, the saved
// store opened (and recovered after a crash) before the first frame, the scenes made in code,
// the mission forced for the run, and the first scene asked for. Call it once per Application,
// after setting the data folder and before the first frame.
#include <string>
#include <utility>
#include <vector>

#include "engine/services/ServicesBootstrap.h"
#include "game/progress/PlayerSettings.h"

namespace sl {
class Application;
}

namespace sl::game {

struct BootOptions {
  std::string contentDir;    // the content folder
  ServicesOptions services;  // remote configuration, ad settings, analytics file, language
  bool loadFirstScene = true;  // ask for the first scene (false: the caller loads scenes itself)
  std::string firstScene;    // empty: the start-up scene (build index 0), which leads to the menu
  int mission = 0;           // a mission forced for the run (1 to 8); 0: the saved one
  std::vector<std::pair<Setting, float>> settings;  // player settings saved before the first frame
};

struct BootResult {
  bool servicesOk = true;  // false: a service option given explicitly cannot be used
  bool contentOk = true;   // false: the content folder's scene index is broken (scenes made in code still load)
  std::string error;       // what went wrong, for the user
  bool ok() const { return servicesOk && contentOk; }
};

// Installs the game into app. A service option that cannot be used stops the sequence there,
// before anything is read or saved (the caller reports it and stops); a broken scene index is
// logged and the rest runs, so that scenes made in code still load.
BootResult Boot(Application& app, const BootOptions& options);

}  // namespace sl::game
