#pragma once
// The loading screen's pictures and hints, indexed by the saved mission number (0 before the
// first mission, then 1 to 8).
#include <vector>

#include "engine/core/Component.h"
#include "game/scenes/LoadingUI.h"

namespace sl::game {

class SpriteContainer : public Component {
  SL_OBJECT(SpriteContainer, Component)

 public:
  std::vector<LoadingUI> MissionUIStart;  // at least 9 entries (missions 0 to 8)

  // The entry of a mission, or null when the list has none for it.
  const LoadingUI* Entry(int mission) const;
};

}  // namespace sl::game
