#pragma once
// The map variation of the game scene (RandoomMap), as the director that applies it at the start
// of a mission sees it.

namespace sl::game {

class MapVariation {
 public:
  virtual ~MapVariation() = default;
  // Shuffles the decoration among its slots, places the police of missions 7 and 8 and has the
  // navigation mesh rebuilt.
  virtual void ChangeTile() = 0;
};

}  // namespace sl::game
