#pragma once
// Movement and perception tuning shared by every soldier that names this asset.
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace sl::game {

class GeneralStats : public Object {
  SL_OBJECT(GeneralStats, Object)

 public:
  float patrolSpeed = 2.0f;           // [Units: world/s]
  float chaseSpeed = 5.0f;            // [Units: world/s]
  float evadeSpeed = 15.0f;           // [Units: world/s]
  float patrolWaitTime = 2.0f;        // pause at each patrol point [Units: s]
  LayerMask obstacleMask = 0;         // what blocks sight besides cover
  float angleDeadzone = 5.0f;         // turns smaller than this snap [Units: degrees]
  float speedDampTime = 0.4f;         // [Units: s]
  float angularSpeedDampTime = 0.2f;  // [Units: s]
  float angleResponseTime = 0.2f;     // time to close a turn [Units: s, > 0]
  float aboveCoverHeight = 1.5f;      // eye height for sight and clear-shot tests [Units: world]
  LayerMask coverMask = 0;            // cover objects
  LayerMask shotMask = 0;             // what a soldier's bullet can strike
  LayerMask targetMask = 0;           // the player's colliders
};

}  // namespace sl::game
