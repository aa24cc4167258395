#pragma once
// Varies a mission's map at load: in each of the four quarters (north, south, east, west) the
// decoration pieces trade places with randomly drawn slot markers, missions 7 and 8 bring out
// three police units at their places, and 0.1 s later the map object is told to rebuild its
// navigation mesh ("Making") so that characters walk around the new layout. Setting Reverse
// reshuffles at once, rebuilding immediately and again 0.1 s later.
#include <vector>

#include "engine/core/Component.h"
#include "game/ai/MapVariation.h"

namespace sl::game {

class RandoomMap : public Component, public MapVariation {
  SL_OBJECT(RandoomMap, Component)

 public:
  static constexpr float kNavDelay = 0.1f;      // shuffle to rebuild [Units: s]
  static constexpr int kPoliceUnits = 3;        // units brought out in the police missions
  static constexpr int kPoliceMissionA = 7;
  static constexpr int kPoliceMissionB = 8;

  using Transforms = std::vector<ObjectRef<Transform>>;
  Transforms Shimal_Point, Shimal_Detal;  // north quarter: slot markers, decoration pieces
  Transforms Cenub_Point, Cenub_Detal;    // south
  Transforms Serq_Point, Serq_Detal;      // east
  Transforms Qerb_Point, Qerb_Detal;      // west
  Transforms Point, Detal, Point_Building, Detal_Building;  // not read
  Transforms Police_list;                 // police units, inactive until placed
  Transforms Police_list_point;           // their places, by index
  bool ChanegeLevel = false;              // shuffling on
  bool Reverse = false;                   // a reshuffle request, served next frame
  std::vector<float> ModelRotaion{0.0f, -90.0f, 90.0f};  // not read

  void Awake() override;
  void Update() override;

  // Shuffles the quarters (when ChanegeLevel is set), places the police of missions 7 and 8 and
  // has the navigation mesh rebuilt 0.1 s later (a rebuild still pending is replaced by it).
  void ChangeTile() override;
  // Asks the map object to rebuild its navigation mesh.
  void Nav();

  // Moves each piece i to a slot drawn uniformly from all slots, the slot marker taking the
  // piece's old place; pieces past the last slot, and slots past the last piece, stay.
  static void ShuffleQuarter(const Transforms& slots, const Transforms& pieces);

 private:
  void PlacePolice();
};

}  // namespace sl::game
