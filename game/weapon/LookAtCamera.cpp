/*
 * Mirrors the object once at start, then aims it at the main camera in each update, if there is
 * one.
 */
#include "game/weapon/LookAtCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace sl::game {

void LookAtCamera::Reflect(TypeBuilder<LookAtCamera>&) {}

void LookAtCamera::Start() { transform()->SetLocalScale(Vector3(-1.0f, 1.0f, 1.0f)); }

void LookAtCamera::Update() {
  if (Camera* c = Camera::main()) transform()->LookAt(c->transform());
}

}  // namespace sl::game
