/*
 * Adds the autoplay player and the mission runner to the application as the options ask, then
 * copies the runner's records into the summary after the run. Install moves both objects into the
 * app and returns a plain pointer to the runner, which the caller later passes to Fill. Fill has
 * to be called while the application still exists.
 */
#include "app/BotRun.h"

#include <unistd.h>

#include <fstream>
#include <memory>

#include "engine/core/Application.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/progress/PlayerData.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/MissionRunner.h"

namespace sl {

game::MissionRunner* BotRun::Install(Application& app, const AppOptions& options) {
  if (options.bot) {
    auto bot = std::make_unique<game::AutoPlayer>(options.botSkill, options.seed);
    bot->SetTrace(options.botTrace);
    bot->SetTimeTrials(options.botTrials);
    app.AddSubsystem(std::move(bot));
  }
  // With --bot alone the runner is still added, with a mission count of 0.
  if (!options.bot && options.missions <= 0) return nullptr;
  game::MissionRunner::Settings s;
  s.missions = options.missions;
  s.timeoutSeconds = options.missionTimeout;
  s.cycle = options.missionCycle;
  // The level controller's debug override, read when the game scene is built.
  s.chooseMission = [](int mission) { game::LevelController_Korvid::runMissionOverride = mission; };
  // The second field of statm is the resident page count: 25600 pages of 4096 bytes give 100 MB.
  // An unreadable file gives 0.
  s.memoryMb = [] {
    std::ifstream statm("/proc/self/statm");
    double pages = 0.0, resident = 0.0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
  };
  auto runner = std::make_unique<game::MissionRunner>(std::move(s));
  // Taken before the move, which leaves runner empty.
  game::MissionRunner* raw = runner.get();
  app.AddSubsystem(std::move(runner));
  raw->HookLoader("Game");
  return raw;
}

void BotRun::Fill(Summary& summary, game::MissionRunner* runner) {
  if (runner) {
    runner->Finish();
    for (const game::MissionRecord& r : runner->records()) {
      summary.missions.push_back(r);
      summary.missionsPlayed += 1;
      // Any other result counts as played only, so completed and failed need not add up to
      // missionsPlayed.
      summary.missionsCompleted += r.result == "completed" ? 1 : 0;
      summary.missionsFailed += r.result == "failed" ? 1 : 0;
      summary.kills += r.kills;
      summary.headShots += r.headShots;
      summary.gold += r.gold;
      summary.cash += r.cash;
      summary.protectedHit += r.protectedHit;
    }
  }
  summary.level = game::PlayerData::Level();
  if (runner) {
    summary.riflesOwned = runner->RiflesOwned();
    summary.badgesOwned = runner->BadgesOwned();
  }
}

}  // namespace sl
