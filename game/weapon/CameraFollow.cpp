/*
 * Start takes the offset from the initial placement; each FixedUpdate then moves part of the way
 * to target plus offset and turns to the target. The trigger callbacks only flip zMove, which the
 * next step reads.
 */
#include "game/weapon/CameraFollow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace sl::game {

void CameraFollow::Reflect(TypeBuilder<CameraFollow>& t) {
  t.Field("target", &CameraFollow::target)
      .Field("smoothing", &CameraFollow::smoothing)
      .Field("zMove", &CameraFollow::zMove)
      .Field("offset", &CameraFollow::offset);
}

void CameraFollow::Start() {
  zMove = true;
  if (Transform* t = target.get()) offset = transform()->position() - t->position();
}

void CameraFollow::FixedUpdate() {
  Transform* t = target.get();
  if (!t) return;
  Vector3 current = transform()->position();
  Vector3 wanted = t->position() + offset;
  // With current z at 5 and wanted z at 3, z stays 5 while x and y still follow.
  if (!zMove) wanted.z = std::max(wanted.z, current.z);
  // At rate 5 and a 0.02 s step, a tenth of the remaining gap is closed.
  transform()->SetPosition(Vector3::Lerp(current, wanted, smoothing * Time::deltaTime));
  transform()->LookAt(t->position());
}

void CameraFollow::OnTriggerEnter(Collider* other) {
  if (other && other->CompareTag("Finish")) zMove = false;
}

void CameraFollow::OnTriggerExit(Collider*) { zMove = true; }

}  // namespace sl::game
