#pragma once
// The JSON summary a run prints on exit.
#include <string>
#include <vector>

namespace sl {

struct MissionRow {
  int mission = 0;
  std::string result;  // "completed", "failed" or "unfinished"
  int kills = 0;
  int headShots = 0;
  double seconds = 0.0;
  int gold = 0;
  int cash = 0;
  int rifle = 0;   // the equipped rifle's id
  int badge = -1;  // the equipped badge's id; -1: none
  int protectedHit = 0;  // civilians and police officers hit
};

struct Summary {
  int missionsPlayed = 0;
  int missionsCompleted = 0;
  int missionsFailed = 0;
  int kills = 0;
  int headShots = 0;
  int gold = 0;
  int cash = 0;
  int level = 0;
  long long frames = 0;
  double meanFrameMs = 0.0;
  double worstFrameMs = 0.0;
  double wallSeconds = 0.0;  // real time from the first frame's start to the last frame's end
  int protectedHit = 0;  // civilians and police officers hit, over all missions
  std::vector<MissionRow> missions;

  std::string ToJson() const;
};

}  // namespace sl
