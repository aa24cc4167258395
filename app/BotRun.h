#pragma once
// The headless runs of the autoplay player: installs the bot and the book of missions for a
// run from the command line, and turns the book into the summary's mission rows.
#include "app/AppOptions.h"
#include "app/Summary.h"

namespace sl {

class Application;
namespace game {
class MissionRunner;
}

class BotRun {
 public:
  // Adds the bot (with --bot) and the mission book (with --bot or --missions) to the app.
  // Returns the book, or nullptr when neither is asked for.
  static game::MissionRunner* Install(Application& app, const AppOptions& options);
  // The mission rows and their totals, the saved level and the rifles and badges owned.
  static void Fill(Summary& summary, game::MissionRunner* runner);
};

}  // namespace sl
