/*
 * Registers the pool in Awake and fills it in Start.
 */
#include "game/weapon/DumanPool.h"

namespace sl::game {

void DumanPool::Reflect(TypeBuilder<DumanPool>&) {}

void DumanPool::Awake() { SharedInstance = this; }

void DumanPool::Start() { SpawnPool(); }

void DumanPool::OnDestroy() {
  // A newer pool that has taken over the reference keeps it when an older one is destroyed.
  if (SharedInstance.get() == this) SharedInstance.reset();
}

}  // namespace sl::game
