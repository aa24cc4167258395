#include "app/Summary.h"

#include <nlohmann/json.hpp>

namespace sl {

std::string Summary::ToJson() const {
  nlohmann::json j;
  j["missions_played"] = missionsPlayed;
  j["missions_completed"] = missionsCompleted;
  j["missions_failed"] = missionsFailed;
  j["kills"] = kills;
  j["head_shots"] = headShots;
  j["protected_hit"] = protectedHit;
  j["gold"] = gold;
  j["cash"] = cash;
  j["level"] = level;
  j["frames"] = frames;
  j["mean_frame_ms"] = meanFrameMs;
  j["worst_frame_ms"] = worstFrameMs;
  j["wall_seconds"] = wallSeconds;
  nlohmann::json rows = nlohmann::json::array();
  for (auto& m : missions) {
    rows.push_back({{"mission", m.mission},
                    {"result", m.result},
                    {"kills", m.kills},
                    {"head_shots", m.headShots},
                    {"seconds", m.seconds},
                    {"gold", m.gold},
                    {"cash", m.cash},
                    {"rifle", m.rifle},
                    {"badge", m.badge},
                    {"protected_hit", m.protectedHit}});
  }
  j["missions"] = rows;
  return j.dump();
}

}  // namespace sl
