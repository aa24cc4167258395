// Frame cost of the object model: 10,000 objects, each with one updating component.
#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace {

class Spinner : public sl::Component {
  SL_OBJECT(Spinner, sl::Component)

 public:
  float angle = 0.0f;
  // Turns 90 degrees a second whatever the frame length: a frame of 0.02 s adds 1.8. The work is
  // tiny, so the engine's cost per object dominates.
  void Update() override { angle += 90.0f * sl::Time::deltaTime; }
};

void Spinner::Reflect(sl::TypeBuilder<Spinner>& t) { t.Field("angle", &Spinner::angle); }

void BM_FrameOfUpdatingObjects(benchmark::State& state) {
  sl::Application app;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) sl::GameObject::Create("Spinner")->AddComponent<Spinner>();
  // One frame runs untimed, which keeps first-frame work for the new components out of the
  // measurement.
  app.Frame();
  for (auto _ : state) app.Frame();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameOfUpdatingObjects)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DelayedCallsAndSequences(benchmark::State& state) {
  sl::Application app;
  for (int i = 0; i < 1000; ++i) {
    auto* s = sl::GameObject::Create("S")->AddComponent<Spinner>();
    // The first call lies 1e9 seconds ahead, over 31 years. The timed frames still include the
    // 1000 Spinner updates besides the waiting calls.
    s->InvokeRepeating("Missing", 1.0e9f, 1.0f);  // scheduled, never due
  }
  for (auto _ : state) app.Frame();
}
BENCHMARK(BM_DelayedCallsAndSequences)->Unit(benchmark::kMicrosecond);

}  // namespace
