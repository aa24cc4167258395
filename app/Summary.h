#pragma once
// The JSON summary a run prints on exit: the totals, a row per mission played (the mission
// book's records) and what the player has at the end.
#include <string>
#include <vector>

#include "game/bot/MissionRunner.h"

namespace sl {

struct Summary {
  int missionsPlayed = 0;
  int missionsCompleted = 0;
  int missionsFailed = 0;
  int kills = 0;
  int headShots = 0;
  int gold = 0;  // rewards over the run
  int cash = 0;
  int level = 0;  // the saved level at the end
  std::vector<std::string> riflesOwned;  // by name, at the end
  std::vector<std::string> badgesOwned;
  long long frames = 0;
  double meanFrameMs = 0.0;
  double worstFrameMs = 0.0;
  double wallSeconds = 0.0;  // real time from the first frame's start to the last frame's end
  int protectedHit = 0;  // civilians and police officers hit, over all missions
  std::vector<game::MissionRecord> missions;

  std::string ToJson() const;
};

}  // namespace sl
