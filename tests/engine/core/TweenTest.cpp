/*
 * Runs tweens through real Application frames and judges them by the values they pass to a
 * callback. The fixture makes an object with an empty component to own the tweens, and Start
 * appends each value to steps, so a test starts a tween, runs frames and then reads that list. No
 * test steps a tween by hand, so the expected counts come from seconds times 60.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

using namespace sl;

namespace {

class Holder : public Component {
  SL_OBJECT(Holder, Component)
};
void Holder::Reflect(TypeBuilder<Holder>&) {}

struct TweenTest : ::testing::Test {
  Application app;  // 1/60 s frames
  GameObject* go = GameObject::Create("Owner");
  Holder* owner = go->AddComponent<Holder>();
  std::vector<float> steps;
  TweenHandle Start(float from, float to, float seconds) {
    return Tween::Value(*owner, from, to, seconds, [this](float v) { steps.push_back(v); });
  }
};

TEST_F(TweenTest, StepsLinearlyOncePerFrameAndEndsExactlyOnTheEndValue) {
  struct Case {
    float from, to, seconds;
    size_t steps;
  };
  // Half a second is 30 frames, so 0 to 100 begins at 100 / 30 = 3.33 and gives 30 values.
  for (Case c : {Case{0, 100, 0.5f, 30}, Case{5, 1, 0.3f, 18}, Case{40, 100, 1.5f, 90}}) {
    SCOPED_TRACE(c.seconds);
    steps.clear();
    TweenHandle h = Start(c.from, c.to, c.seconds);
    app.RunFor(c.seconds + 0.2f);
    ASSERT_GE(steps.size(), c.steps);
    // One more step is allowed, since summed float frame times can land just short of the
    // duration.
    EXPECT_LE(steps.size(), c.steps + 1);
    EXPECT_NEAR(steps.front(), c.from + (c.to - c.from) / (c.seconds * 60.0f), 1e-3f);
    EXPECT_EQ(steps.back(), c.to);  // exactly, not within rounding
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i] > steps[i - 1], c.to > c.from);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), c.to), 1);
    EXPECT_FALSE(Tween::IsRunning(h));
  }
}

TEST_F(TweenTest, ZeroSecondsGivesTheEndValueOnTheFirstStep) {
  Start(3, 7, 0.0f);
  app.RunFrames(3);
  EXPECT_EQ(steps, std::vector<float>{7});
}

TEST_F(TweenTest, RunsOnScaledTimeAndHoldsWhileTimeIsFrozen) {
  Start(0, 1, 1.0f);
  Time::timeScale = 0.0f;
  app.RunFor(2.0f);
  EXPECT_TRUE(steps.empty());
  Time::timeScale = 0.5f;
  app.RunFor(1.0f);
  ASSERT_FALSE(steps.empty());
  EXPECT_NEAR(steps.back(), 0.5f, 0.02f);
  // At half speed 1.1 s adds 0.55 to the 0.5 already gone, which passes the end.
  app.RunFor(1.1f);
  EXPECT_EQ(steps.back(), 1.0f);
  Time::timeScale = 1.0f;
}

TEST_F(TweenTest, CancelAndOwnerDestructionStopIt) {
  TweenHandle a = Start(0, 1, 1.0f);
  std::vector<float> other;
  GameObject* go2 = GameObject::Create("Other");
  Tween::Value(*go2->AddComponent<Holder>(), 0, 1, 1.0f, [&](float v) { other.push_back(v); });
  app.RunFor(0.25f);
  EXPECT_TRUE(Tween::IsRunning(a));
  Tween::Cancel(a);
  Object::Destroy(go2);
  const size_t seen = steps.size(), seenOther = other.size();
  app.RunFor(1.0f);
  EXPECT_EQ(steps.size(), seen);
  EXPECT_LE(other.size(), seenOther + 1);  // destruction lands at the end of the frame
  EXPECT_NE(other.back(), 1.0f);
  EXPECT_FALSE(Tween::IsRunning(a));
}

TEST_F(TweenTest, KeepsRunningWhileTheOwnerIsInactive) {
  Start(0, 1, 0.5f);
  go->SetActive(false);
  app.RunFor(0.6f);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), 1.0f);
}

TEST_F(TweenTest, AStepMayStartAndCancelTweens) {
  // Each step of the first starts a short chained tween and cancels the previous one; the last
  // step of the first leaves one chained tween that then runs to its end.
  std::vector<float> chained;
  TweenHandle last;
  Tween::Value(*owner, 0, 1, 0.1f, [&](float) {
    // On the first step this handle has never named a tween, so cancelling it has to do nothing.
    Tween::Cancel(last);
    last = Tween::Value(*owner, 10, 20, 0.05f, [&](float v) { chained.push_back(v); });
  });
  app.RunFor(0.5f);
  ASSERT_FALSE(chained.empty());
  // The first tween takes about 6 frames and a chained one 3, so a chained tween is cancelled
  // before its end unless it is the last: 20 turns up once.
  EXPECT_EQ(std::count(chained.begin(), chained.end(), 20.0f), 1);
  EXPECT_EQ(app.GetSubsystem<Tween>()->running(), 0);
}

}  // namespace
