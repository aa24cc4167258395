/*
 * Registers itself as the shared pool in Awake, spawns its bullets in Start, and on destruction
 * unregisters only if still the registered one.
 */
#include "game/weapon/BulletPoll.h"

namespace sl::game {

void BulletPoll::Reflect(TypeBuilder<BulletPoll>&) {}

void BulletPoll::Awake() { SharedInstance = this; }

void BulletPoll::Start() { SpawnPool(); }

void BulletPoll::OnDestroy() {
  if (SharedInstance.get() == this) SharedInstance.reset();
}

}  // namespace sl::game
