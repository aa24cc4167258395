#pragma once
// SIGINT and SIGTERM end a run as Quit does: at the end of the frame, with the store flushed
// and the summary printed. A second signal while the first waits ends the process at once.
#include "engine/core/Subsystem.h"

namespace sl {

class Application;

class StopSignals : public Subsystem {
 public:
  // Catches the signals for app's run (once per process).
  static void Install(Application& app);
  int order() const override { return -1000; }
  void BeginFrame() override;
};

}  // namespace sl
