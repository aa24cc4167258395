/*
 * Switches groups of HUD pieces, scene objects and cameras on or off together, skipping whatever
 * is absent so that a partly filled scene still works.
 */
#include "game/weapon/LevelView.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/links/GameController.h"
#include "game/weapon/LevelControl.h"
#include "game/weapon/PlayerCheck.h"

namespace sl::game {

void LevelView::SetPlayHudActive(bool on) const {
  if (Image* c = crossHair()) c->gameObject()->SetActive(on);
  if (GameObject* fire = fireButton()) fire->SetActive(on);
  if (GameObject* grenade = grenadeButton()) grenade->SetActive(on);
  if (Slider* z = zoom()) z->gameObject()->SetActive(on);
  // Some HUD pieces belong to the player rather than the level, so they are reached through its
  // PlayerCheck and left out while there is no player.
  if (LevelControl* level = GameController::Get<LevelControl>())
    if (PlayerCheck* player = level->playerCheck())
      for (const ObjectRef<GameObject>& go : player->playHud)
        if (go) go->SetActive(on);
}

void LevelView::SetDeadFalseActive(bool on) const {
  for (const ObjectRef<GameObject>& go : deadFalse())
    if (go) go->SetActive(on);
}

void LevelView::SetCameraOn(Camera* camera, bool on) {
  if (!camera) return;
  camera->SetEnabled(on);
  // A camera without a listener is still switched; where there is one, hearing moves with the
  // view.
  if (auto* listener = camera->gameObject()->GetComponent<AudioListener>()) listener->SetEnabled(on);
}

}  // namespace sl::game
