/*
 * Registers the player's cameras, character model and HUD list under their field names, so that
 * look-ups by name can reach them.
 */
#include "game/weapon/PlayerCheck.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace sl::game {

void PlayerCheck::Reflect(TypeBuilder<PlayerCheck>& t) {
  t.Field("cameraMain", &PlayerCheck::cameraMain);
  t.Field("GunCamera", &PlayerCheck::GunCamera);
  t.Field("CharcterBaxan", &PlayerCheck::CharcterBaxan);
  t.Field("playHud", &PlayerCheck::playHud);
}

}  // namespace sl::game
