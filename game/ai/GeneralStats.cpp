/*
 * Registers the shared tuning values by name and has no behaviour of its own. Actions reach the
 * asset through their controller and test it for null, as when taking evadeSpeed for a run to
 * cover; without it they leave the speed unchanged.
 */
#include "game/ai/GeneralStats.h"

namespace sl::game {

void GeneralStats::Reflect(TypeBuilder<GeneralStats>& t) {
  t.Field("patrolSpeed", &GeneralStats::patrolSpeed)
      .Field("chaseSpeed", &GeneralStats::chaseSpeed)
      .Field("evadeSpeed", &GeneralStats::evadeSpeed)
      .Field("patrolWaitTime", &GeneralStats::patrolWaitTime)
      .Field("obstacleMask", &GeneralStats::obstacleMask)
      .Field("angleDeadzone", &GeneralStats::angleDeadzone)
      .Field("speedDampTime", &GeneralStats::speedDampTime)
      .Field("angularSpeedDampTime", &GeneralStats::angularSpeedDampTime)
      .Field("angleResponseTime", &GeneralStats::angleResponseTime)
      .Field("aboveCoverHeight", &GeneralStats::aboveCoverHeight)
      .Field("coverMask", &GeneralStats::coverMask)
      .Field("shotMask", &GeneralStats::shotMask)
      .Field("targetMask", &GeneralStats::targetMask);
}

}  // namespace sl::game
