/*
 * Checks how far and which way an animator moves its object when states carry root motion, and who
 * applies that motion. The distance of a frame is the state's velocity times the frame time of 1/8
 * s, turned into the root's facing. With root motion applied, the animator moves the transform
 * itself unless a receiver on the object takes over; without it the motion is merely reported. The
 * two small components below record the callbacks for these tests.
 */
#include <gtest/gtest.h>

#include "engine/animation/RootMotionReceiver.h"
#include "tests/engine/animation/AnimationFixture.h"

using namespace sl;
using test::AnimationFixture;

namespace {

using RootMotion = AnimationFixture;

// March comes first and is the state the tests start in unless they ask for another. It moves at a
// fixed 2 units per second, Walk derives its speed and turn from parameters, and Still has no
// motion.
const char* kMover = R"({"parameters": [{"name": "Speed", "type": "float"}, {"name": "Turn", "type": "float"},
                                       {"name": "Go", "type": "trigger"}],
  "layers": [{"states": [
      {"name": "March", "rootMotion": {"velocity": [0, 0, 2]}},
      {"name": "Walk", "rootMotion": {"velocityFrom": {"Speed": [0, 0, 1]}, "yawRateFrom": {"Turn": 1}}},
      {"name": "Still"}],
    "transitions": [{"from": "March", "to": "Still", "duration": 0.5, "conditions": [{"parameter": "Go", "mode": "if"}]}]}]})";

// Takes the root motion of its object instead of the animator.
class MotionTaker : public Component, public RootMotionReceiver {
  SL_OBJECT(MotionTaker, Component)

 public:
  int calls = 0;
  Vector3 total;
  // Reads the delta during the callback, while it is that of the current frame, and sums it
  // instead of moving the object.
  void OnAnimatorMove() override {
    ++calls;
    total += GetComponent<Animator>()->deltaPosition();
  }
};
void MotionTaker::Reflect(TypeBuilder<MotionTaker>&) {}

// Overrides the callback without taking the motion.
class MoveWatcher : public Component {
  SL_OBJECT(MoveWatcher, Component)

 public:
  int calls = 0;
  int ikCalls = 0;
  // This class does not derive from RootMotionReceiver, so hearing the callback does not take the
  // motion away from the animator.
  void OnAnimatorMove() override { ++calls; }
  void OnAnimatorIK(int) override { ++ikCalls; }
};
void MoveWatcher::Reflect(TypeBuilder<MoveWatcher>&) {}

TEST_F(RootMotion, MovesByVelocityTimesFrameTimeAlongTheRootsFacing) {
  Animator* a = MakeAnimator(kMover);
  a->SetApplyRootMotion(true);
  a->transform()->SetPosition({1, 0, 1});
  a->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // facing +X
  app.Frame();
  // 2 units per second for 0.125 s make 0.25, and the turn of 90 degrees maps the state's +Z to
  // the world's +X.
  EXPECT_EQ(a->deltaPosition(), Vector3(0.25f, 0, 0));
  EXPECT_EQ(a->velocity(), Vector3(2, 0, 0));
  app.RunFrames(3);
  // Four frames of 0.25 in all take x from 1 to 2.
  EXPECT_EQ(a->transform()->position(), Vector3(2, 0, 1));
}

TEST_F(RootMotion, VelocityAndTurnFollowTheirParameters) {
  Animator* a = MakeAnimator(kMover);
  a->SetApplyRootMotion(true);
  a->Play("Walk");
  a->SetFloat("Speed", 3.0f);
  app.Frame();
  // The velocity is Speed times [0, 0, 1], so one frame at 3 moves 3 * 0.125 = 0.375.
  EXPECT_EQ(a->transform()->position(), Vector3(0, 0, 0.375f));
  a->SetFloat("Speed", 0.0f);
  a->SetFloat("Turn", 90.0f);  // degrees per second
  // Eight frames at 90 degrees per second turn the root by 90 degrees in total.
  app.RunFor(1.0f);
  EXPECT_NEAR(Quaternion::Angle(a->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.01f);
  EXPECT_NEAR(a->angularSpeed(), 90.0f, 1e-3f);
  // The root rotation is where this frame's motion takes the root: here, where it now is.
  EXPECT_NEAR(Quaternion::Angle(a->rootRotation(), a->transform()->rotation()), 0.0f, 0.01f);
}

TEST_F(RootMotion, StopsAtTimeScaleZero) {
  Animator* a = MakeAnimator(kMover);
  a->SetApplyRootMotion(true);
  app.RunFrames(2);
  const Vector3 at = a->transform()->position();
  Time::timeScale = 0.0f;
  app.RunFrames(5);
  EXPECT_TRUE(a->transform()->position().Exactly(at));
  // A frame without time must report exactly zero for both delta and velocity, even though March
  // is still the current state.
  EXPECT_TRUE(a->deltaPosition().Exactly(Vector3::zero));
  EXPECT_TRUE(a->velocity().Exactly(Vector3::zero));
  Time::timeScale = 0.5f;
  app.Frame();
  // Half speed makes the frame 0.0625 s long, and 2 * 0.0625 = 0.125.
  EXPECT_EQ(a->transform()->position(), at + Vector3(0, 0, 0.125f));
  // The time scale is global, so it is put back for the tests that follow.
  Time::timeScale = 1.0f;
}

TEST_F(RootMotion, BlendsAcrossACrossFade) {
  Animator* a = MakeAnimator(kMover);
  a->SetApplyRootMotion(true);
  app.Frame();
  a->SetTrigger("Go");
  app.Frame();  // fade starts: still full speed
  app.RunFrames(2);  // half way out of March
  // Two frames are 0.25 s of the 0.5 s fade, so March counts for half and Still adds nothing: 2 *
  // 0.5 = 1.
  EXPECT_EQ(a->velocity(), Vector3(0, 0, 1));
  app.RunFrames(3);
  EXPECT_TRUE(a->velocity().Exactly(Vector3::zero));
}

TEST_F(RootMotion, AReceiverTakesTheMotionAndTheTransformStays) {
  Animator* a = MakeAnimator(kMover);
  a->SetApplyRootMotion(true);
  auto* taker = a->gameObject()->AddComponent<MotionTaker>();
  auto* watcher = a->gameObject()->AddComponent<MoveWatcher>();
  app.RunFrames(4);
  EXPECT_TRUE(a->transform()->position().Exactly(Vector3::zero));
  EXPECT_EQ(taker->calls, 4);
  // Four frames of 0.25 add up to the full distance, although the transform has not moved.
  EXPECT_EQ(taker->total, Vector3(0, 0, 1));
  EXPECT_EQ(watcher->calls, 4);  // every component hears the callback
  EXPECT_EQ(watcher->ikCalls, 4);
  // The root position is the transform's position plus this frame's delta. With the transform
  // still at 0 that is a single step of 0.25, not the sum of 1.
  EXPECT_EQ(a->rootPosition(), Vector3(0, 0, 0.25f));
}

TEST_F(RootMotion, WithoutApplyRootMotionTheMotionIsOnlyReported) {
  Animator* a = MakeAnimator(kMover);
  app.RunFrames(2);
  EXPECT_TRUE(a->transform()->position().Exactly(Vector3::zero));
  EXPECT_EQ(a->velocity(), Vector3(0, 0, 2));
}

}  // namespace
