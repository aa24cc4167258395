/*
 * Turns the intro character toward its target and later gives the screen back to the player.
 * Update fills in a missing target from the level's player rig and turns the character while
 * lookat is set. ChangePlayer swaps the cameras, clears that flag and schedules defaultposition by
 * its reflected name.
 */
#include "game/ai/CharacterEvent.h"

#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/links/GameController.h"
#include "game/progress/GameManager.h"
#include "game/scenes/StartAnimation.h"
#include "game/weapon/LevelControl.h"
#include "game/weapon/LevelView.h"
#include "game/weapon/PlayerCheck.h"

namespace sl::game {

void CharacterEvent::Reflect(TypeBuilder<CharacterEvent>& t) {
  t.Field("anim", &CharacterEvent::anim)
      .Field("Target", &CharacterEvent::Target)
      .Field("lookat", &CharacterEvent::lookat)
      .Field("_StartAnimation", &CharacterEvent::_StartAnimation)
      .Field("_meshRender", &CharacterEvent::_meshRender)
      .Method("ChangePlayer", &CharacterEvent::ChangePlayer)
      .Method("defaultposition", &CharacterEvent::defaultposition);
}

void CharacterEvent::Start() { anim = gameObject()->GetComponent<Animator>(); }

void CharacterEvent::Update() {
  // Retried each frame until the rig has its model, even while lookat is off.
  if (!Target) {
    LevelControl* level = GameController::Get<LevelControl>();
    PlayerCheck* rig = level ? level->playerCheck() : nullptr;
    if (GameObject* model = rig ? rig->CharcterBaxan.get() : nullptr) Target = model->transform();
  }
  Transform* t = Target.get();
  if (!lookat || !t) return;
  Vector3 to = t->position() - transform()->position();
  to.y = 0.0f;
  // With the height difference dropped, a target straight above or below leaves no direction to
  // look along, so the last rotation stays.
  if (to.sqrMagnitude() > 1e-8f) transform()->SetRotation(Quaternion::LookRotation(to));
}

Renderer* CharacterEvent::RifleRenderer() {
  // The first match is cached; a failed search is repeated on the next call, so asking before the
  // body is built does no harm.
  if (!_meshRender)
    for (Renderer* r : GetComponentsInChildren<Renderer>(true))
      if (r->gameObject()->name() == kRifleProp) {
        _meshRender = r;
        break;
      }
  return _meshRender.get();
}

void CharacterEvent::ChangePlayer() {
  if (GameManager::isGameOver) return;
  LevelView* view = GameController::Get<LevelView>();
  LevelControl* level = GameController::Get<LevelControl>();
  if (view) LevelView::SetCameraOn(view->levelCamera(), false);
  if (PlayerCheck* rig = level ? level->playerCheck() : nullptr) {
    if (Camera* main = rig->cameraMain.get()) main->SetEnabled(true);
    if (Camera* gun = rig->GunCamera.get()) gun->gameObject()->SetActive(true);
  }
  if (view) view->SetPlayHudActive(true);
  if (GameObject* player = level ? level->player() : nullptr) player->SetLayer(kPlayerLayer);
  // Cleared before the delayed reset, or Update would go on turning the character.
  lookat = false;
  // The string must match the method name registered in Reflect.
  Invoke("defaultposition", kDefaultPositionDelay);
  Debug::Log("Event");
}

void CharacterEvent::defaultposition() {
  if (StartAnimation* s = _StartAnimation.get()) s->ReloadSon();
}

}  // namespace sl::game
