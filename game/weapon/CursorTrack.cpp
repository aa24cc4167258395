/*
 * Re-aims the gun from the pointer every frame and keeps no state in between; without a main
 * camera or a gun the frame is skipped.
 */
#include "game/weapon/CursorTrack.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace sl::game {

void CursorTrack::Reflect(TypeBuilder<CursorTrack>& t) {
  t.Field("gun", &CursorTrack::gun).Field("camRayLength", &CursorTrack::camRayLength);
}

void CursorTrack::Update() {
  Camera* c = Camera::main();
  Transform* g = gun.get();
  if (!c || !g) return;
  Ray ray = c->ScreenPointToRay(Input::mousePosition());
  g->SetPosition(ray.origin);
  RaycastHit hit;
  // On a miss the gun keeps its previous rotation, although it has already moved to the new
  // origin.
  if (Physics::Raycast(ray, hit, camRayLength)) g->LookAt(hit.point);
}

}  // namespace sl::game
