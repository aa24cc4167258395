#pragma once
// The interstitial cadence, run by the loading screen once per completed scene load: an
// interstitial shows when the saved counter equals the remote period.
#include "engine/core/Component.h"

namespace sl::game {

class AdsController : public Component {
  SL_OBJECT(AdsController, Component)

 public:
  // The interstitial counter ("AdsPeriod"; missing reads 0).
  static int AdsPeriod();
  static void SetAdsPeriod(int v);

  // Counts one completed load: shows an interstitial when the counter equals the remote
  // period (primary first, else the fallback, which restarts the count at 1), else counts on.
  void Handle();
  // The same step without a scene object.
  static void RunCadence();
};

}  // namespace sl::game
