/*
 * Checks delayed calls and coroutines against simulated time. Timed supplies a method that can be
 * called by name and a coroutine that counts its stages, and the tests run the app for set spans
 * just short of or just past a due time. Delayed calls and coroutines differ when an object is
 * deactivated: the calls still run, the coroutines stop for good.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"

using namespace sl;

namespace {

class Timed : public Component {
  SL_OBJECT(Timed, Component)

 public:
  std::vector<float> calls;  // scaled time of each Tick
  int steps = 0;
  bool childDone = false;

  void Tick() { calls.push_back(Time::time); }

  // The count tells how far it got: 1 at the start, 2 after a second, 3 a frame later, and 4 only
  // when Child has finished.
  Coroutine Sequence() {
    ++steps;  // runs at once
    co_await WaitForSeconds(1.0f);
    ++steps;
    co_await NextFrame();
    ++steps;
    co_await Child();
    ++steps;
  }
  Coroutine Child() {
    co_await WaitForSeconds(0.5f);
    childDone = true;
  }
};

// Invoke looks methods up by name, so Tick must be registered here to be found.
void Timed::Reflect(TypeBuilder<Timed>& t) { t.Method("Tick", &Timed::Tick); }

struct SchedulerTest : ::testing::Test {
  Application app;
};

TEST_F(SchedulerTest, DelayedCallRunsWhileTheObjectIsInactive) {
  GameObject* go = GameObject::Create("A");
  auto* t = go->AddComponent<Timed>();
  t->Invoke("Tick", 0.5f);
  go->SetActive(false);
  app.RunFor(0.6f);
  EXPECT_EQ(t->calls.size(), 1u);
}

TEST_F(SchedulerTest, SequenceStopsWhenTheObjectIsDeactivated) {
  GameObject* go = GameObject::Create("A");
  auto* t = go->AddComponent<Timed>();
  t->StartCoroutine(t->Sequence());
  EXPECT_EQ(t->steps, 1);
  go->SetActive(false);
  app.RunFor(2.0f);
  EXPECT_EQ(t->steps, 1);
  go->SetActive(true);  // a stopped sequence does not come back
  app.RunFor(2.0f);
  EXPECT_EQ(t->steps, 1);
}

TEST_F(SchedulerTest, SequenceWaitsAndNestsChildren) {
  GameObject* go = GameObject::Create("A");
  auto* t = go->AddComponent<Timed>();
  t->StartCoroutine(t->Sequence());
  app.RunFor(0.95f);
  EXPECT_EQ(t->steps, 1);
  app.RunFor(0.1f);
  EXPECT_EQ(t->steps, 3);  // past the second and the next frame
  // Child starts just after 1.0 s and waits 0.5 s. The total is now 1.45 s, so it is still
  // waiting; 0.2 s more takes it past the end.
  app.RunFor(0.4f);
  EXPECT_FALSE(t->childDone);
  app.RunFor(0.2f);
  EXPECT_TRUE(t->childDone);
  EXPECT_EQ(t->steps, 4);
}

TEST_F(SchedulerTest, TimeScaleZeroFreezesCallsSequencesAndFixedSteps) {
  GameObject* go = GameObject::Create("A");
  auto* t = go->AddComponent<Timed>();
  std::vector<std::string> log;
  test::Recorder::log = &log;
  go->AddComponent<test::Recorder>();
  t->Invoke("Tick", 0.1f);
  t->StartCoroutine(t->Sequence());
  app.Frame();
  log.clear();
  Time::timeScale = 0.0f;
  // RunFor still runs frames at scale zero, which is why Update goes on while everything that
  // counts scaled time stands still.
  app.RunFor(3.0f);
  EXPECT_TRUE(t->calls.empty());
  EXPECT_EQ(t->steps, 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "R:FixedUpdate"), 0);
  EXPECT_GT(std::count(log.begin(), log.end(), "R:Update"), 0);
  // The scale is static, so it must return to 1 for the rest of this test and for later ones.
  Time::timeScale = 1.0f;
  app.RunFor(1.2f);
  EXPECT_EQ(t->calls.size(), 1u);
  EXPECT_GE(t->steps, 2);
  test::Recorder::log = nullptr;
}

TEST_F(SchedulerTest, InvokeRepeatingFirstAfterDelayThenEachPeriod) {
  GameObject* go = GameObject::Create("A");
  auto* t = go->AddComponent<Timed>();
  t->InvokeRepeating("Tick", 1.0f, 0.5f);
  app.RunFor(2.6f);
  ASSERT_EQ(t->calls.size(), 4u);  // at 1.0, 1.5, 2.0, 2.5
  const float expected[] = {1.0f, 1.5f, 2.0f, 2.5f};
  // A call runs in a frame at or near its due time, so one frame of 1/60 s is allowed, plus a
  // little for rounding.
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(t->calls[i], expected[i], 1.0f / 60.0f + 1e-4f);
  t->CancelInvoke("Tick");
  app.RunFor(1.0f);
  EXPECT_EQ(t->calls.size(), 4u);
}

TEST_F(SchedulerTest, DestroyedOwnerDropsItsCallsAndSequences) {
  GameObject* go = GameObject::Create("A");
  auto* t = go->AddComponent<Timed>();
  t->Invoke("Tick", 0.2f);
  t->StartCoroutine(t->Sequence());
  // The object goes at the end of the first frame, well before the call is due at 0.2 s.
  Object::Destroy(go);
  app.RunFor(2.0f);
  EXPECT_EQ(app.world().scheduler().runningSequences(), 0);
}

TEST_F(SchedulerTest, InvokingAnUnknownMethodLogsAnError) {
  LogCapture capture;
  GameObject* go = GameObject::Create("A");
  auto* t = go->AddComponent<Timed>();
  t->Invoke("Nope", 0.0f);
  app.Frame();
  EXPECT_TRUE(capture.Contains("Timed.Nope", LogType::Error));
}

}  // namespace
