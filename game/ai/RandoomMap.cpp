/*
 * Rearranges the map's decoration, brings out the police in two missions and then has navigation
 * rebuilt. ChangeTile does the moving first and schedules Nav last, so the rebuild sees the final
 * positions. Nav only sends the "Making" message, which NavMeshEdit answers by building its
 * surface. Awake runs the whole sequence once, and Update repeats it on request.
 */
#include "game/ai/RandoomMap.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/progress/GameManager.h"

namespace sl::game {

void RandoomMap::Reflect(TypeBuilder<RandoomMap>& t) {
  t.Field("Shimal_Point", &RandoomMap::Shimal_Point)
      .Field("Shimal_Detal", &RandoomMap::Shimal_Detal)
      .Field("Cenub_Point", &RandoomMap::Cenub_Point)
      .Field("Cenub_Detal", &RandoomMap::Cenub_Detal)
      .Field("Serq_Point", &RandoomMap::Serq_Point)
      .Field("Serq_Detal", &RandoomMap::Serq_Detal)
      .Field("Qerb_Point", &RandoomMap::Qerb_Point)
      .Field("Qerb_Detal", &RandoomMap::Qerb_Detal)
      .Field("Point", &RandoomMap::Point)
      .Field("Detal", &RandoomMap::Detal)
      .Field("Point_Building", &RandoomMap::Point_Building)
      .Field("Detal_Building", &RandoomMap::Detal_Building)
      .Field("Police_list", &RandoomMap::Police_list)
      .Field("Police_list_point", &RandoomMap::Police_list_point)
      .Field("ChanegeLevel", &RandoomMap::ChanegeLevel)
      .Field("Reverse", &RandoomMap::Reverse)
      .Field("ModelRotaion", &RandoomMap::ModelRotaion)
      .Method("ChangeTile", &RandoomMap::ChangeTile)
      .Method("Nav", &RandoomMap::Nav);
}

void RandoomMap::Awake() { ChangeTile(); }

void RandoomMap::Update() {
  if (!Reverse) return;
  ChangeTile();
  SendMessage("Making");
  // Cleared after serving, so one request gives one reshuffle.
  Reverse = false;
}

void RandoomMap::ChangeTile() {
  // Only the shuffle depends on this flag; the police and the rebuild go ahead without it.
  if (ChanegeLevel) {
    ShuffleQuarter(Shimal_Point, Shimal_Detal);
    ShuffleQuarter(Cenub_Point, Cenub_Detal);
    ShuffleQuarter(Serq_Point, Serq_Detal);
    ShuffleQuarter(Qerb_Point, Qerb_Detal);
  }
  int mission = GameManager::MissionCount();
  if (mission == kPoliceMissionA || mission == kPoliceMissionB) PlacePolice();
  // Two shuffles in a row (the map's own and the director's) need one rebuild, of the last.
  CancelInvoke("Nav");
  Invoke("Nav", kNavDelay);
}

void RandoomMap::ShuffleQuarter(const Transforms& slots, const Transforms& pieces) {
  const int count = static_cast<int>(slots.size());
  // Five slots and three pieces move three pieces. With no slots this is 0, so the draw below
  // never runs on an empty range.
  const int movable = std::min(count, static_cast<int>(pieces.size()));
  for (int i = 0; i < movable; ++i) {
    // The upper bound is exclusive, which keeps a valid as an index.
    int a = Random::Range(0, count);
    Transform* piece = pieces[static_cast<size_t>(i)].get();
    Transform* slot = slots[static_cast<size_t>(a)].get();
    if (!piece || !slot) continue;
    // Saved before the move, as the slot marker takes this place. If a piece at P draws a slot at
    // S, the marker ends at P, and a later piece drawing the same slot goes to P instead of
    // landing on the first.
    Vector3 was = piece->position();
    piece->SetPosition(slot->position());
    slot->SetPosition(was);
  }
}

void RandoomMap::PlacePolice() {
  // The shortest of the three limits, so two units with five places give two placements and no
  // index runs past a list.
  const size_t n = std::min({static_cast<size_t>(kPoliceUnits), Police_list.size(), Police_list_point.size()});
  for (size_t i = 0; i < n; ++i) {
    Transform* unit = Police_list[i].get();
    Transform* place = Police_list_point[i].get();
    // An incomplete pair is skipped before activation, so a unit without a place is not switched
    // on here.
    if (!unit || !place) continue;
    unit->gameObject()->SetActive(true);
    unit->SetPosition(place->position());
  }
}

void RandoomMap::Nav() { SendMessage("Making"); }

}  // namespace sl::game
