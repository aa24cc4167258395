/*
 * Turns the object towards the camera found at Start. LateUpdate runs after the frame's Update
 * calls, so camera movement made there is already included.
 */
#include "game/ai/BillboardManager.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace sl::game {

void BillboardManager::Reflect(TypeBuilder<BillboardManager>& t) { t.Field("m_Camera", &BillboardManager::m_Camera); }

void BillboardManager::Start() { m_Camera = Camera::main(); }

void BillboardManager::LateUpdate() {
  if (Camera* c = m_Camera.get()) transform()->LookAt(c->transform()->position());
}

}  // namespace sl::game
