/*
 * Publishes the pool that woke last, and clears the entry only if it still names the pool being
 * destroyed.
 */
#include "game/weapon/HitPoll.h"

namespace sl::game {

void HitPoll::Reflect(TypeBuilder<HitPoll>&) {}

void HitPoll::Awake() { SharedInstance = this; }

void HitPoll::OnDestroy() {
  if (SharedInstance.get() == this) SharedInstance.reset();
}

}  // namespace sl::game
