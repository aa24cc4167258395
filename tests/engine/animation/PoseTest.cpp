/*
 * Tests the pose arithmetic directly, with no app, Animator or figure. A ProceduralPose is sampled
 * at a state time into a PoseSample, which holds a rotation and a weight for a bone, and samples
 * are then blended, overlaid or added. The expected angles are simple sums about one axis, and
 * rotations are compared by the angle between them. The last test covers the library that holds
 * poses by name.
 */
#include <gtest/gtest.h>

#include "engine/animation/PoseLibrary.h"
#include "engine/animation/ProceduralPose.h"

using namespace sl;

namespace {

using B = HumanBodyBones;

float AngleBetween(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }

// Builds a pose that owns a single bone. The channel is taken by value, so setting used here does
// not mark the caller's copy. A test that assigns a further bone itself has to set used on it as
// well.
ProceduralPose OneBone(B bone, PoseChannel c) {
  ProceduralPose p;
  p.name = "test";
  c.used = true;
  p.Bone(bone) = c;
  return p;
}

TEST(Pose, ChannelsTurnBonesByTheEngineEulerConvention) {
  PoseChannel c;
  c.value = {-40, 25, 70};
  PoseSample s;
  OneBone(B::LeftUpperArm, c).Sample(0.0f, true, s);
  EXPECT_LT(AngleBetween(s.rotation[static_cast<size_t>(B::LeftUpperArm)], Quaternion::Euler(-40, 25, 70)), 0.01f);
  EXPECT_EQ(s.weight[static_cast<size_t>(B::LeftUpperArm)], 1.0f);
  // A bone the pose does not own gets weight 0, which is how later steps tell it from one that is
  // deliberately held at rest.
  EXPECT_EQ(s.weight[static_cast<size_t>(B::RightUpperArm)], 0.0f);
}

TEST(Pose, WavesFollowTheStateTime) {
  struct Case {
    PoseWave wave;
    float t;
    bool loop;
    float expectX;
  };
  // The expected angle is the value of 10 plus the swing of 20 times the wave. Sine at 0.75 is -1,
  // giving 10 - 20 = -10. Pulse at 0.25 is half way to settle and has half its swing left, giving
  // 10 + 10 = 20. Ramp at 0 has not begun, so the value of 10 stands alone.
  const std::vector<Case> cases = {
      {PoseWave::Sine, 0.25f, true, 30.0f},   // swing peaks a quarter into the cycle
      {PoseWave::Sine, 1.25f, true, 30.0f},   // looping states wrap
      {PoseWave::Sine, 0.75f, true, -10.0f},
      {PoseWave::Pulse, 0.0f, false, 30.0f},  // a kick starts full
      {PoseWave::Pulse, 0.25f, false, 20.0f},
      {PoseWave::Pulse, 0.8f, false, 10.0f},  // and is gone by settle (0.5)
      {PoseWave::Ramp, 0.0f, false, 10.0f},
      {PoseWave::Ramp, 0.5f, false, 30.0f},   // a ramp arrives at settle and holds
      {PoseWave::Ramp, 3.0f, false, 30.0f},   // states that do not loop clamp their time
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.wave) << " t=" << c.t);
    PoseChannel ch;
    ch.value = {10, 0, 0};
    ch.swing = {20, 0, 0};
    ch.wave = c.wave;
    ch.settle = 0.5f;
    PoseSample s;
    OneBone(B::Spine, ch).Sample(c.t, c.loop, s);
    EXPECT_LT(AngleBetween(s.rotation[static_cast<size_t>(B::Spine)], Quaternion::Euler(c.expectX, 0, 0)), 0.05f);
  }
}

TEST(Pose, BlendingFadesBonesOnlyOneSideOwns) {
  PoseChannel arm;
  arm.value = {-90, 0, 0};
  PoseChannel leg;
  leg.value = {40, 0, 0};
  PoseSample a, b;
  OneBone(B::LeftUpperArm, arm).Sample(0, true, a);
  ProceduralPose both = OneBone(B::LeftUpperArm, leg);
  both.Bone(B::LeftUpperLeg) = leg;
  both.Bone(B::LeftUpperLeg).used = true;
  both.Sample(0, true, b);
  // The arm spans 130 degrees, from -90 to 40, and a quarter of that gives -90 + 32.5 = -57.5. The
  // leg belongs to b alone, so there is nothing to blend from: it takes the full 40 degrees and
  // not 10, and the fade shows in its weight.
  a.BlendWith(b, 0.25f);
  const size_t armI = static_cast<size_t>(B::LeftUpperArm), legI = static_cast<size_t>(B::LeftUpperLeg);
  // Owned by both: a quarter of the way from -90 to 40.
  EXPECT_LT(AngleBetween(a.rotation[armI], Quaternion::Euler(-57.5f, 0, 0)), 0.05f);
  EXPECT_FLOAT_EQ(a.weight[armI], 1.0f);
  // Owned by one side only: its rotation, with a quarter of the weight.
  EXPECT_LT(AngleBetween(a.rotation[legI], Quaternion::Euler(40, 0, 0)), 0.05f);
  EXPECT_FLOAT_EQ(a.weight[legI], 0.25f);
}

TEST(Pose, OverlayReplacesOwnedBonesAndAddStacksOnThem) {
  PoseSample base, over;
  PoseChannel spine;
  spine.value = {20, 0, 0};
  OneBone(B::Spine, spine).Sample(0, true, base);
  PoseChannel arm;
  arm.value = {-80, 0, 0};
  ProceduralPose upper = OneBone(B::RightUpperArm, arm);
  // Copies the spine channel, marks it as used and then gives it a value of its own, so base and
  // over both own the spine but disagree on it.
  upper.Bone(B::Spine) = spine;
  upper.Bone(B::Spine).used = true;
  upper.Bone(B::Spine).value = {-10, 0, 0};
  upper.Sample(0, true, over);

  PoseSample overlaid = base;
  // The spine goes half way from 20 to -10, which is 5. The arm is missing from base, so it goes
  // half way from rest to -80, which is -40.
  overlaid.Overlay(over, 0.5f);
  EXPECT_LT(AngleBetween(overlaid.rotation[static_cast<size_t>(B::Spine)], Quaternion::Euler(5, 0, 0)), 0.05f);
  EXPECT_LT(AngleBetween(overlaid.rotation[static_cast<size_t>(B::RightUpperArm)], Quaternion::Euler(-40, 0, 0)), 0.05f);

  PoseSample added = base;
  // Add stacks the angle on top of what is there instead of moving towards it: 20 + (-10) = 10.
  added.Add(over, 1.0f);
  EXPECT_LT(AngleBetween(added.rotation[static_cast<size_t>(B::Spine)], Quaternion::Euler(10, 0, 0)), 0.05f);
  // Bones neither side owns stay at rest.
  EXPECT_LT(AngleBetween(added.rotation[static_cast<size_t>(B::Head)], Quaternion::identity), 1e-4f);
}

TEST(Pose, LibraryHasTheGamesPosesAndTakesNewOnesInPlace) {
  for (const char* name : {"idle", "walk", "run", "crouch", "aim", "fire", "reload", "hit", "panic", "death",
                           "cover_idle", "cover_aim", "cover_reload"})
    EXPECT_NE(PoseLibrary::Find(name), nullptr) << name;
  // The name has to be free at this point, since the test tells a first registration from a
  // replacement.
  const ProceduralPose* before = PoseLibrary::Find("salute");
  EXPECT_EQ(before, nullptr);
  PoseChannel c;
  c.value = {-150, 0, 0};
  ProceduralPose salute = OneBone(B::RightUpperArm, c);
  salute.name = "salute";
  PoseLibrary::Register(salute);
  const ProceduralPose* added = PoseLibrary::Find("salute");
  ASSERT_NE(added, nullptr);
  salute.Bone(B::RightUpperArm).value = {-120, 0, 0};
  PoseLibrary::Register(salute);
  // Registering the same name again must write into the existing entry. A new address would leave
  // a holder of the old pointer with the old pose.
  EXPECT_EQ(PoseLibrary::Find("salute"), added);  // controllers holding it see the change
  EXPECT_EQ(added->Bone(B::RightUpperArm).value.x, -120.0f);
}

}  // namespace
