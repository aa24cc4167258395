#pragma once
// The colliders on a target mask, gathered once per frame for every soldier: a soldier's
// "what is within my radius" question then costs a distance test per target instead of a walk
// of every collider in the radius. Colliders that join the target layers during a frame are
// found from the next frame on.
#include <utility>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Vector3.h"

namespace sl {
class Collider;
}

namespace sl::game {

class TargetScan : public Subsystem {
 public:
  // Everything within this distance of the origin is gathered [Units: world].
  static constexpr float kWorldRadius = 20000.0f;

  // The colliders on mask touching or inside the sphere, in the order they were created.
  static void Overlap(const Vector3& centre, float radius, int mask, std::vector<Collider*>& out);

  void BeginFrame() override { gathered_.clear(); }

 private:
  const std::vector<ObjectRef<Collider>>& Gathered(int mask);
  std::vector<std::pair<int, std::vector<ObjectRef<Collider>>>> gathered_;  // by mask, this frame
};

}  // namespace sl::game
