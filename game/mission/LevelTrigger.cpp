/*
 * Passes the player's trigger contacts up the hierarchy as messages; other colliders are ignored.
 */
#include "game/mission/LevelTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace sl::game {

void LevelTrigger::Reflect(TypeBuilder<LevelTrigger>&) {}

namespace {
// The tag is read from the collider's own object, so a collider on an untagged child does not
// count.
bool IsPlayer(const Collider* other) { return other && other->gameObject()->CompareTag("Player"); }
}  // namespace

void LevelTrigger::OnTriggerEnter(Collider* other) {
  if (IsPlayer(other)) SendMessageUpwards("ToggleLevel", {}, SendMessageOptions::DontRequireReceiver);
}

void LevelTrigger::OnTriggerStay(Collider* other) {
  if (IsPlayer(other)) SendMessageUpwards("CheckLevel", {}, SendMessageOptions::DontRequireReceiver);
}

}  // namespace sl::game
