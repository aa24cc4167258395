#pragma once
// The frame loop's owner of the run's Analytics: flushes its lines at the end of every frame,
// when the app pauses and at quit.
#include "engine/core/Subsystem.h"
#include "engine/services/Analytics.h"

namespace sl {

class AnalyticsSystem : public Subsystem {
 public:
  // After the store's commit (1000): a line in the file is never ahead of the saved progress
  // it tells of, whenever the process dies.
  int order() const override { return 1010; }
  Analytics& analytics() { return analytics_; }
  // The running Application's analytics (created on first use).
  static Analytics& Get();

  void EndFrame() override { analytics_.Flush(); }
  void OnPause(bool paused) override {
    if (paused) analytics_.Flush();
  }
  void OnQuit() override { analytics_.Flush(); }

 private:
  Analytics analytics_;
};

}  // namespace sl
