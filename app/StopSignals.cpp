/*
 * Turns SIGINT and SIGTERM into a flag that BeginFrame polls, so that Quit is called from the
 * frame loop and not from inside a signal handler, where little is allowed.
 */
#include "app/StopSignals.h"

#include <csignal>
#include <memory>

#include "engine/core/Application.h"

namespace sl {

namespace {

// The type the language lets a handler write.
volatile std::sig_atomic_t gStopRequested = 0;

extern "C" void OnStopSignal(int signal) {
  if (gStopRequested) {
    // Asked twice: the default action, at once.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  gStopRequested = 1;
}

}  // namespace

void StopSignals::Install(Application& app) {
  app.AddSubsystem(std::make_unique<StopSignals>());
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
}

void StopSignals::BeginFrame() {
  if (gStopRequested) Application::Quit();
}

}  // namespace sl
