/*
 * Looks up a mission's picture record by its position in the list.
 */
#include "game/scenes/SpriteContainer.h"

namespace sl::game {

void SpriteContainer::Reflect(TypeBuilder<SpriteContainer>& t) { t.Field("MissionUIStart", &SpriteContainer::MissionUIStart); }

const LoadingUI* SpriteContainer::Entry(int mission) const {
  // The sign is tested first because a negative number cast to size_t would become huge.
  if (mission < 0 || mission >= static_cast<int>(MissionUIStart.size())) return nullptr;
  return &MissionUIStart[static_cast<size_t>(mission)];
}

}  // namespace sl::game
