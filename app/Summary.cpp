/*
 * Builds the JSON report of a run from the totals and mission records already stored in Summary.
 * ToJson recomputes nothing, so the fields must be filled before it is called; each record becomes
 * one object through Row, in the order of the vector. nlohmann::json sorts object keys by default,
 * so the printed order is alphabetical and not the order of the assignments.
 */
#include "app/Summary.h"

#include <nlohmann/json.hpp>

namespace sl {

namespace {

// The nested gifts are flattened into three keys of the row: gifts, gift_cash and gift_gold.
nlohmann::json Row(const game::MissionRecord& m) {
  nlohmann::json row = {{"mission", m.mission},
                        {"level", m.level},
                        {"result", m.result},
                        {"kills", m.kills},
                        {"head_shots", m.headShots},
                        {"barrels", m.barrels},
                        {"cars", m.cars},
                        {"seconds", m.seconds},
                        {"gold", m.gold},
                        {"cash", m.cash},
                        {"rifle", m.rifle},
                        {"rifle_name", m.rifleName},
                        {"badge", m.badge},
                        {"cash_before", m.cashBefore},
                        {"cash_after", m.cashAfter},
                        {"gold_before", m.goldBefore},
                        {"gold_after", m.goldAfter},
                        {"protected_hit", m.protectedHit},
                        {"purchases", m.purchases},
                        {"gifts", m.gifts.names},
                        {"gift_cash", m.gifts.cash},
                        {"gift_gold", m.gifts.gold},
                        {"memory_mb", m.memoryMb}};
  // Present only when there is a reason, so a reader of the JSON must treat the key as optional.
  if (!m.reason.empty()) row["reason"] = m.reason;
  return row;
}

}  // namespace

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
  j["rifles_owned"] = riflesOwned;
  j["badges_owned"] = badgesOwned;
  j["frames"] = frames;
  j["mean_frame_ms"] = meanFrameMs;
  j["worst_frame_ms"] = worstFrameMs;
  j["wall_seconds"] = wallSeconds;
  // Made an array explicitly: a run without missions prints [] where a default json value would
  // print null.
  nlohmann::json rows = nlohmann::json::array();
  for (const auto& m : missions) rows.push_back(Row(m));
  j["missions"] = rows;
  // Without an indent argument the whole report is one line. Strings must be valid UTF-8, or dump
  // throws.
  return j.dump();
}

}  // namespace sl
