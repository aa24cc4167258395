/*
 * Turns the straight-line distance from the enable position into what is drawn. OnEnable records
 * that position; LateUpdate measures from it each frame and passes the result to Show, which sets
 * the mesh, the line and its length together.
 */
#include "game/weapon/BulletTrace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"

namespace sl::game {

void BulletTrace::Reflect(TypeBuilder<BulletTrace>& t) {
  t.Field("revealDistance", &BulletTrace::revealDistance).Field("trailLength", &BulletTrace::trailLength);
}

void BulletTrace::Awake() {
  mesh_ = GetComponent<MeshRenderer>();
  line_ = GetComponent<LineRenderer>();
}

void BulletTrace::OnEnable() {
  launch_ = transform()->position();
  // A re-enabled bullet starts unforced, so an earlier Reveal() does not carry over into its next
  // flight.
  forced_ = false;
  latest = this;
  latestFrame = Time::frameCount;
  ++launches;
  Show(0.0f);
}

float BulletTrace::travelled() const { return Vector3::Distance(transform()->position(), launch_); }

void BulletTrace::LateUpdate() { Show(travelled()); }

void BulletTrace::Show(float flown) {
  // With the defaults, 12 units flown gives a tail of 2, and 20 units gives 10, capped at 6.
  // Forced at 4 units, the tail is 4.
  const float beyond = flown - revealDistance;
  const bool visible = forced_ || beyond >= 0.0f;
  if (MeshRenderer* m = mesh_.get()) m->SetEnabled(visible);
  LineRenderer* l = line_.get();
  if (!l) return;
  l->SetEnabled(visible);
  // The tail never reaches back past the reveal point, towards the camera.
  const float tail = Mathf::Clamp(forced_ ? flown : beyond, 0.0f, Mathf::Max(0.0f, trailLength));
  if (l->positionCount() < 2) l->SetPositionCount(2);
  l->SetPosition(0, Vector3::zero);
  l->SetPosition(1, {0.0f, 0.0f, -tail});
}

}  // namespace sl::game
