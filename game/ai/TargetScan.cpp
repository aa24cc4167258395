/*
 * Answers radius queries from a per-mask list of colliders that the first query of a frame builds
 * and later ones reuse.
 */
#include "game/ai/TargetScan.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace sl::game {

const std::vector<ObjectRef<Collider>>& TargetScan::Gathered(int mask) {
  for (const auto& [m, list] : gathered_)
    if (m == mask) return list;
  std::vector<ObjectRef<Collider>> list;
  for (Collider* c : Physics::OverlapSphere(Vector3::zero, kWorldRadius, mask)) list.emplace_back(c);
  gathered_.emplace_back(mask, std::move(list));
  // The reference points into gathered_, so it holds until the next new mask is added or the
  // frame's clear.
  return gathered_.back().second;
}

void TargetScan::Overlap(const Vector3& centre, float radius, int mask, std::vector<Collider*>& out) {
  out.clear();
  // Written as a negated comparison so that a NaN radius is turned away along with negative ones.
  if (!Application::exists() || !(radius >= 0.0f)) return;
  auto* scan = Application::instance().GetOrCreateSubsystem<TargetScan>();
  const float r2 = radius * radius;
  for (const ObjectRef<Collider>& ref : scan->Gathered(mask)) {
    Collider* c = ref.get();
    // The list may be older than this call: since then a collider can have been destroyed,
    // disabled or moved to another layer.
    if (!c || !c->isActiveAndEnabled() || ((mask >> c->gameObject()->layer()) & 1) == 0) continue;
    if ((c->ClosestPoint(centre) - centre).sqrMagnitude() <= r2) out.push_back(c);
  }
}

}  // namespace sl::game
