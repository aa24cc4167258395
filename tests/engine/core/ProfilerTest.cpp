// The frame profiler: scopes add their time to their name, each frame's totals replace the
// last frame's, and the frame loop's passes report under their names.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Profiler.h"

namespace sl {
namespace {

// Gives the update pass a known least cost, since sleep_for blocks for at least the time asked.
class SlowUpdate : public Component {
  SL_OBJECT(SlowUpdate, Component)

 public:
  void Update() override { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
};
inline void SlowUpdate::Reflect(TypeBuilder<SlowUpdate>&) {}

struct ProfilerTest : ::testing::Test {
  // The switch is static and outlives the fixture, so it is turned off for the tests that follow.
  ~ProfilerTest() override { Profiler::SetEnabled(false); }
  Application app;
};

TEST_F(ProfilerTest, AScopeCountsInTheFrameItRanInOnly) {
  const int id = Profiler::Id("test scope");
  EXPECT_EQ(Profiler::Id("test scope"), id);
  Profiler::SetEnabled(true);
  {
    // The scope closes before Frame is called, so its time belongs to the totals which that frame
    // publishes.
    ProfileScope on(id);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  app.Frame();
  // The limit is a little under the 3 ms slept, to leave room for differences between clocks.
  EXPECT_GE(Profiler::LastFrameMs("test scope"), 2.5);
  EXPECT_GE(Profiler::lastFrameMs(), 0.0);
  app.Frame();
  EXPECT_EQ(Profiler::LastFrameMs("test scope"), 0.0) << "a frame without the scope reads zero";
  EXPECT_EQ(Profiler::LastFrameMs("no such scope"), 0.0);
}

TEST_F(ProfilerTest, TheUpdatePassIsTimedWithinTheWholeFrame) {
  GameObject::Create("Slow")->AddComponent<SlowUpdate>();
  Profiler::SetEnabled(true);
  app.Frame();
  app.Frame();
  double update = Profiler::LastFrameMs("update");
  EXPECT_GE(update, 1.8);
  // The pass runs inside the frame, so the whole cannot be shorter than its part.
  EXPECT_GE(Profiler::lastFrameMs(), update);
}

}  // namespace
}  // namespace sl
