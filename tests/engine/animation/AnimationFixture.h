/*
 * Gives animation tests a running application, controllers built from JSON text and one shared log
 * where event and behaviour callbacks land in call order. The fixture's constructor empties the
 * log and registers the types before a test body runs. A test then makes an animator, runs frames
 * through app and checks the log, the counters or the current state's name.
 */
#pragma once
// Shared pieces of the animation tests: an application ticking 1/8 s frames (exact in binary),
// a probe that records animation events, and a state behaviour that logs its callbacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/RegisterAnimationTypes.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace sl::test {

// The static inside an inline function is one object for all sources that include this header. It
// outlives a single test, which is why the fixture clears it.
inline std::vector<std::string>& AnimLog() {
  static std::vector<std::string> log;
  return log;
}

// Receives animation events by name.
class EventProbe : public Component {
  SL_OBJECT(EventProbe, Component)

 public:
  std::string label = "probe";
  // std::to_string writes six decimals, so Step(3) at 0.125 s logs "probe:Step 3 @0.125000".
  void Step(int n) { AnimLog().push_back(label + ":Step " + std::to_string(n) + " @" + std::to_string(Time::time)); }
  void Land() { AnimLog().push_back(label + ":Land @" + std::to_string(Time::time)); }
};

inline void EventProbe::Reflect(TypeBuilder<EventProbe>& t) {
  t.Field("label", &EventProbe::label);
  t.Method("Step", &EventProbe::Step);
  t.Method("Land", &EventProbe::Land);
}

class LoggingBehaviour : public StateMachineBehaviour {
  SL_OBJECT(LoggingBehaviour, StateMachineBehaviour)

 public:
  std::string label = "?";
  bool logUpdates = false;
  void OnStateEnter(Animator*, const AnimatorStateInfo&, int) override { AnimLog().push_back(label + ":Enter"); }
  void OnStateExit(Animator*, const AnimatorStateInfo&, int) override { AnimLog().push_back(label + ":Exit"); }
  // Counts each call but logs only on request, so that update lines do not crowd out the Enter and
  // Exit order.
  void OnStateUpdate(Animator*, const AnimatorStateInfo&, int) override {
    ++updates;
    if (logUpdates) AnimLog().push_back(label + ":Update");
  }
  void OnStateMove(Animator*, const AnimatorStateInfo&, int) override { ++moves; }
  void OnStateIK(Animator*, const AnimatorStateInfo&, int) override { ++iks; }
  int updates = 0, moves = 0, iks = 0;
};

inline void LoggingBehaviour::Reflect(TypeBuilder<LoggingBehaviour>& t) {
  t.Field("label", &LoggingBehaviour::label);
  t.Field("logUpdates", &LoggingBehaviour::logUpdates);
}

// Eight of these frames add up to exactly 1 s, with no rounding drift in the event times.
inline AppConfig EighthSecondFrames() {
  AppConfig c;
  c.frameTime = 0.125f;
  return c;
}

struct AnimationFixture : ::testing::Test {
  Application app{EighthSecondFrames()};
  LogCapture capture;

  AnimationFixture() {
    AnimLog().clear();
    RegisterAnimationTypes();
    // Lets controller JSON name this behaviour by its type.
    TypeRegistry::Instance().Register<LoggingBehaviour>();
  }

  static std::shared_ptr<AnimatorController> Controller(const std::string& json) {
    std::string error;
    auto c = AnimatorController::Parse(json, "test.json", &error);
    // ASSERT cannot be used in a function that returns a value, so a failed parse is reported here
    // and the caller still receives null.
    EXPECT_TRUE(c) << error;
    return c;
  }

  // A new object with an animator playing the controller given as JSON text.
  Animator* MakeAnimator(const std::string& json, const std::string& name = "Animated") {
    GameObject* go = GameObject::Create(name);
    auto* a = go->AddComponent<Animator>();
    a->SetController(Controller(json));
    return a;
  }

  static std::string State(const Animator* a, int layer = 0) {
    return a->GetCurrentAnimatorStateInfo(layer).name();
  }
};

}  // namespace sl::test
