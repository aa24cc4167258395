/*
 * Publishes the pool that woke last, and clears the entry only if it still names the pool being
 * destroyed.
 */
#include "game/weapon/KillPoll.h"

namespace sl::game {

void KillPoll::Reflect(TypeBuilder<KillPoll>&) {}

void KillPoll::Awake() { SharedInstance = this; }

void KillPoll::OnDestroy() {
  if (SharedInstance.get() == this) SharedInstance.reset();
}

}  // namespace sl::game
