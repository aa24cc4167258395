/*
 * Joins the render system on waking and turns the object's transform to match whichever camera
 * pose Face is given.
 */
#include "engine/render/Billboard.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace sl {

void Billboard::Reflect(TypeBuilder<Billboard>& t) { t.Field("keepUpright", &Billboard::keepUpright); }

void Billboard::Awake() {
  if (RenderSystem* rs = RenderSystem::Get()) rs->Add(this);
}

void Billboard::Face(const Vector3& cameraPosition, const Quaternion& cameraRotation) {
  (void)cameraPosition;
  Vector3 forward = cameraRotation * Vector3::forward;
  if (keepUpright) {
    forward.y = 0.0f;
    // A camera looking straight up or down leaves no horizontal direction, so the object keeps its
    // last rotation.
    if (forward.sqrMagnitude() < 1e-8f) return;
    transform()->SetRotation(Quaternion::LookRotation(forward.normalized(), Vector3::up));
  } else {
    transform()->SetRotation(cameraRotation);
  }
}

}  // namespace sl
