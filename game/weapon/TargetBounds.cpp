/*
 * Merges the world boxes of a target's enabled renderers into one.
 */
#include "game/weapon/TargetBounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace sl::game {

Bounds TargetBounds::Of(const Transform* target) {
  bool any = false;
  Bounds all;
  for (Renderer* r : target->GetComponentsInChildren<Renderer>()) {
    Bounds b;
    if (!r->enabled() || !r->GetWorldBounds(b)) continue;
    // The first box is copied, not merged, so whatever a default Bounds covers stays out of the
    // result.
    if (any) all.Encapsulate(b);
    else all = b;
    any = true;
  }
  return any ? all : Bounds(target->position(), Vector3::one * kFallbackSize);
}

}  // namespace sl::game
