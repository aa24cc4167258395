/*
 * Redraws a two-point line every frame, from the object's position to the first ray hit or to the
 * full length.
 */
#include "game/weapon/LaserScript.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"

namespace sl::game {

void LaserScript::Reflect(TypeBuilder<LaserScript>& t) {
  t.Field("laserLineRenderer", &LaserScript::laserLineRenderer)
      .Field("laserWidth", &LaserScript::laserWidth)
      .Field("laserMaxLength", &LaserScript::laserMaxLength);
}

void LaserScript::Start() {
  LineRenderer* l = laserLineRenderer.get();
  if (!l) return;
  l->useWorldSpace = true;
  // Creates both points up front; Update gives them their real positions.
  l->SetPositions({Vector3::zero, Vector3::zero});
  l->SetWidth(laserWidth, laserWidth);
}

void LaserScript::Update() {
  LineRenderer* l = laserLineRenderer.get();
  if (!l) return;
  Vector3 start = transform()->position();
  Vector3 end = start + Vector3::forward * laserMaxLength;
  RaycastHit hit;
  // The ray is limited to the same length as the line, so a hit can only shorten it; without one
  // the full-length end stays.
  if (Physics::Raycast(start, Vector3::forward, hit, laserMaxLength)) end = hit.point;
  // Indices 0 and 1 are written next, so both points have to exist even if the renderer's list was
  // changed after Start.
  if (l->positionCount() < 2) l->SetPositionCount(2);
  l->SetPosition(0, start);
  l->SetPosition(1, end);
  l->SetEnabled(true);
}

}  // namespace sl::game
