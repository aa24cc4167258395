/*
 * Builds the named procedural poses in code and serves them by name. Hold, Swing, Kick and Settle
 * make single channels; the pose functions assign them to bones and share work through Include and
 * builders such as Stride, CrouchLegs and AimArms. Where a pose assigns a bone twice, the later
 * channel replaces the earlier, so the order of lines matters. Poses holds the finished list,
 * which Find searches and Register extends or overwrites.
 */
#include "engine/animation/PoseLibrary.h"

#include <deque>

namespace sl {

namespace {

using B = HumanBodyBones;

// A held rotation in degrees.
PoseChannel Hold(float x, float y = 0.0f, float z = 0.0f) {
  PoseChannel c;
  // The other three channel builders start from Hold, so their channels are marked used as well.
  // Hold(0) is a used channel with a zero turn, not an omitted bone.
  c.used = true;
  c.value = {x, y, z};
  return c;
}

// A rotation swinging around `value` by `swing`, `cycles` times per state loop.
PoseChannel Swing(Vector3 value, Vector3 swing, float cycles = 1.0f, float phase = 0.0f) {
  PoseChannel c = Hold(value.x, value.y, value.z);
  c.swing = swing;
  c.wave = PoseWave::Sine;
  c.cycles = cycles;
  c.phase = phase;
  return c;
}

// Adds a jolt of `swing` to the resting `value` with the pulse wave. Fire passes a settle of 0.6,
// Hit keeps the default of 1.
PoseChannel Kick(Vector3 value, Vector3 swing, float settle = 1.0f) {
  PoseChannel c = Hold(value.x, value.y, value.z);
  c.swing = swing;
  c.wave = PoseWave::Pulse;
  c.settle = settle;
  return c;
}

// `change` is an offset from `from`, not the final value, and `settle` is the share of the state
// it takes: from 0 by -80 with 0.6 reaches -80 at 60 % and stays there.
PoseChannel Settle(Vector3 from, Vector3 change, float settle) {
  PoseChannel c = Hold(from.x, from.y, from.z);
  c.swing = change;
  c.wave = PoseWave::Ramp;
  c.settle = settle;
  return c;
}

ProceduralPose Named(const char* name) {
  ProceduralPose p;
  p.name = name;
  return p;
}

// Bone axes in the bind pose (arms and legs hang down, the body faces +Z): a negative X turn
// swings a limb forward, a positive X turn leans the spine forward and bends a knee back;
// +Z moves the right arm out, -Z the left one.

// Rifle held low across the body.
ProceduralPose LowReadyArms() {
  ProceduralPose p = Named("low_ready_arms");
  p.Bone(B::RightUpperArm) = Hold(-15, 0, -8);
  p.Bone(B::RightLowerArm) = Hold(-60);
  p.Bone(B::RightHand) = Hold(0);
  p.Bone(B::LeftUpperArm) = Hold(-30, 0, 14);
  p.Bone(B::LeftLowerArm) = Hold(-70);
  p.Bone(B::LeftHand) = Hold(0);
  return p;
}

ProceduralPose Idle() {
  ProceduralPose p = Named("idle");
  p.Include(LowReadyArms());
  p.Bone(B::Spine) = Swing({2, 0, 0}, {1, 0, 0});
  p.Bone(B::Chest) = Swing({0, 0, 0}, {1.5f, 0, 0}, 1.0f, 0.1f);
  p.Bone(B::Neck) = Hold(0);
  p.Bone(B::Head) = Swing({3, 0, 0}, {0, 4, 0}, 1.0f, 0.3f);
  p.Bone(B::LeftUpperLeg) = Hold(0, 0, -3);
  p.Bone(B::RightUpperLeg) = Hold(0, 0, 3);
  p.Bone(B::LeftLowerLeg) = Hold(2);
  p.Bone(B::RightLowerLeg) = Hold(2);
  p.Bone(B::LeftFoot) = Hold(0);
  p.Bone(B::RightFoot) = Hold(0);
  // hips is an offset in units, not degrees: here the body rises and sinks by 0.005.
  p.hips = Swing({0, 0, 0}, {0, 0.005f, 0});
  return p;
}

// One stride per state loop; amp and knee scale the step.
ProceduralPose Stride(const char* name, float amp, float knee, float lean, float bob) {
  ProceduralPose p = Named(name);
  // Centred a little forward, as negative X is forward: with amp 25 the thigh moves between -30
  // and 20. The right leg's phase is half a cycle away, so the legs alternate.
  p.Bone(B::LeftUpperLeg) = Swing({-amp * 0.2f, 0, 0}, {amp, 0, 0}, 1.0f, 0.0f);
  p.Bone(B::RightUpperLeg) = Swing({-amp * 0.2f, 0, 0}, {amp, 0, 0}, 1.0f, 0.5f);
  // Swinging by `knee` around `knee` keeps the bend between 0 and twice that, 0 to 40 for a walk,
  // so the knee does not bend the wrong way.
  p.Bone(B::LeftLowerLeg) = Swing({knee, 0, 0}, {knee, 0, 0}, 1.0f, 0.75f);
  p.Bone(B::RightLowerLeg) = Swing({knee, 0, 0}, {knee, 0, 0}, 1.0f, 0.25f);
  p.Bone(B::LeftFoot) = Swing({0, 0, 0}, {amp * 0.3f, 0, 0}, 1.0f, 0.0f);
  p.Bone(B::RightFoot) = Swing({0, 0, 0}, {amp * 0.3f, 0, 0}, 1.0f, 0.5f);
  p.Bone(B::Spine) = Hold(lean);
  p.Bone(B::Chest) = Swing({lean * 0.3f, 0, 0}, {0, amp * 0.15f, 0}, 1.0f, 0.5f);
  // Neck and head take back part of the lean: with 12 the chain sums to 12 + 3.6 - 6 - 3.6 = 6
  // degrees.
  p.Bone(B::Neck) = Hold(-lean * 0.5f);
  p.Bone(B::Head) = Hold(-lean * 0.3f);
  // Two cycles per stride, one for each step.
  p.hips = Swing({0, 0, 0}, {0, bob, 0}, 2.0f, 0.25f);
  return p;
}

ProceduralPose Walk() {
  ProceduralPose p = Stride("walk", 25, 20, 4, 0.03f);
  ProceduralPose arms = LowReadyArms();
  p.Include(arms);
  // Assigned after Include to replace the held upper arms with a sway of 3 degrees around the same
  // angles; each arm's phase is opposite to that of the leg on its side.
  p.Bone(B::LeftUpperArm) = Swing(arms.Bone(B::LeftUpperArm).value, {3, 0, 0}, 1.0f, 0.5f);
  p.Bone(B::RightUpperArm) = Swing(arms.Bone(B::RightUpperArm).value, {3, 0, 0}, 1.0f, 0.0f);
  return p;
}

ProceduralPose Run() {
  ProceduralPose p = Stride("run", 45, 40, 12, 0.06f);
  p.Bone(B::RightUpperArm) = Swing({-30, 0, -10}, {8, 0, 0}, 1.0f, 0.0f);
  p.Bone(B::RightLowerArm) = Hold(-80);
  p.Bone(B::RightHand) = Hold(0);
  p.Bone(B::LeftUpperArm) = Swing({-40, 0, 20}, {8, 0, 0}, 1.0f, 0.5f);
  p.Bone(B::LeftLowerArm) = Hold(-80);
  p.Bone(B::LeftHand) = Hold(0);
  return p;
}

// Knees bent, thighs forward, hips lowered by `drop` units.
ProceduralPose CrouchLegs(const char* name, float drop) {
  ProceduralPose p = Named(name);
  p.Bone(B::LeftUpperLeg) = Hold(-85, 0, -6);
  p.Bone(B::RightUpperLeg) = Hold(-70, 0, 6);
  p.Bone(B::LeftLowerLeg) = Hold(110);
  p.Bone(B::RightLowerLeg) = Hold(105);
  // The X turns of each leg cancel, which keeps the feet level: -85 + 110 - 25 = 0 on the left,
  // -70 + 105 - 35 = 0 on the right.
  p.Bone(B::LeftFoot) = Hold(-25);
  p.Bone(B::RightFoot) = Hold(-35);
  p.hips = Swing({0, -drop, 0}, {0, 0.005f, 0});
  return p;
}

ProceduralPose Crouch() {
  ProceduralPose p = CrouchLegs("crouch", 0.45f);
  p.Include(LowReadyArms());
  p.Bone(B::Spine) = Swing({20, 0, 0}, {1, 0, 0});
  p.Bone(B::Chest) = Hold(5);
  p.Bone(B::Neck) = Hold(-10);
  p.Bone(B::Head) = Hold(-8);
  return p;
}

// Rifle shouldered and pointing forward (the gun lies along the right hand's -Y axis).
ProceduralPose AimArms(const char* name) {
  ProceduralPose p = Named(name);
  // Upper arm and forearm add up to -90, straight forward from hanging, so the hand's -Y axis, and
  // the gun with it, points ahead.
  p.Bone(B::RightUpperArm) = Hold(-85, 0, 0);
  p.Bone(B::RightLowerArm) = Hold(-5);
  p.Bone(B::RightHand) = Hold(0);
  p.Bone(B::LeftUpperArm) = Hold(-80, 0, 28);
  p.Bone(B::LeftLowerArm) = Hold(-12);
  p.Bone(B::LeftHand) = Hold(0);
  p.Bone(B::Chest) = Swing({0, 0, 0}, {0.6f, 0.5f, 0}, 1.0f, 0.0f);
  p.Bone(B::Neck) = Hold(0);
  p.Bone(B::Head) = Hold(6, 4, 0);
  return p;
}

ProceduralPose Fire() {
  ProceduralPose p = AimArms("fire");
  // The resting values repeat those of AimArms so that the jolt is added to the same aim; change
  // them together.
  p.Bone(B::Chest) = Kick({0, 0, 0}, {-6, 0, 0}, 0.6f);
  p.Bone(B::RightUpperArm) = Kick({-85, 0, 0}, {-8, 0, 0}, 0.6f);
  p.Bone(B::LeftUpperArm) = Kick({-80, 0, 28}, {-6, 0, 0}, 0.6f);
  p.Bone(B::Head) = Kick({6, 4, 0}, {-4, 0, 0}, 0.6f);
  return p;
}

ProceduralPose ReloadArms(const char* name) {
  ProceduralPose p = Named(name);
  p.Bone(B::RightUpperArm) = Hold(-40, 0, -15);
  p.Bone(B::RightLowerArm) = Hold(-80);
  p.Bone(B::RightHand) = Hold(0, 0, -20);
  // Two pumps per loop: the upper arm moves between -45 and -15, the forearm between -115 and -65,
  // a quarter cycle apart.
  p.Bone(B::LeftUpperArm) = Swing({-30, 0, 20}, {15, 0, 0}, 2.0f, 0.0f);
  p.Bone(B::LeftLowerArm) = Swing({-90, 0, 0}, {25, 0, 0}, 2.0f, 0.25f);
  p.Bone(B::LeftHand) = Hold(0);
  p.Bone(B::Chest) = Hold(5);
  p.Bone(B::Neck) = Hold(10);
  p.Bone(B::Head) = Hold(20);
  return p;
}

// Meant for an additive layer: a jolt back that dies away.
ProceduralPose Hit() {
  ProceduralPose p = Named("hit");
  // Resting values are zero, so on an additive layer only the jolt itself is added.
  p.Bone(B::Spine) = Kick({0, 0, 0}, {-20, 0, 0});
  p.Bone(B::Chest) = Kick({0, 0, 0}, {-10, 6, 0});
  p.Bone(B::Head) = Kick({0, 0, 0}, {-25, 0, 0});
  p.Bone(B::LeftUpperArm) = Kick({0, 0, 0}, {0, 0, -30});
  p.Bone(B::RightUpperArm) = Kick({0, 0, 0}, {0, 0, 30});
  return p;
}

ProceduralPose Panic() {
  ProceduralPose p = Stride("panic", 40, 35, 15, 0.06f);
  p.Bone(B::LeftUpperArm) = Swing({-150, 0, -20}, {10, 0, 0}, 2.0f, 0.0f);
  p.Bone(B::RightUpperArm) = Swing({-150, 0, 20}, {10, 0, 0}, 2.0f, 0.5f);
  p.Bone(B::LeftLowerArm) = Hold(-40);
  p.Bone(B::RightLowerArm) = Hold(-40);
  p.Bone(B::LeftHand) = Hold(0);
  p.Bone(B::RightHand) = Hold(0);
  p.Bone(B::Head) = Swing({-5, 0, 0}, {0, 20, 0}, 1.0f, 0.0f);
  return p;
}

// Falls on the back over the first 60 % of the state and stays down.
ProceduralPose Death() {
  ProceduralPose p = Named("death");
  const float s = 0.6f;
  p.Bone(B::Hips) = Settle({0, 0, 0}, {-80, 10, 0}, s);
  // With the default Hips height of 0.95 this leaves them 0.1 above the ground; the shared s makes
  // all the ramped channels end together.
  p.hips = Settle({0, 0, 0}, {0, -0.85f, 0}, s);
  p.Bone(B::Spine) = Settle({0, 0, 0}, {-5, 0, 0}, s);
  p.Bone(B::Chest) = Hold(0);
  p.Bone(B::Neck) = Hold(0);
  p.Bone(B::Head) = Settle({0, 0, 0}, {-15, 25, 0}, s);
  p.Bone(B::LeftUpperArm) = Settle({0, 0, 0}, {-20, 0, -65}, s);
  p.Bone(B::RightUpperArm) = Settle({0, 0, 0}, {-10, 0, 55}, s);
  p.Bone(B::LeftLowerArm) = Settle({0, 0, 0}, {-20, 0, 0}, s);
  p.Bone(B::RightLowerArm) = Settle({0, 0, 0}, {-35, 0, 0}, s);
  p.Bone(B::LeftHand) = Hold(0);
  p.Bone(B::RightHand) = Hold(0);
  p.Bone(B::LeftUpperLeg) = Settle({0, 0, 0}, {-25, 0, -8}, s);
  p.Bone(B::RightUpperLeg) = Settle({0, 0, 0}, {-5, 0, 10}, s);
  p.Bone(B::LeftLowerLeg) = Settle({0, 0, 0}, {45, 0, 0}, s);
  p.Bone(B::RightLowerLeg) = Settle({0, 0, 0}, {10, 0, 0}, s);
  p.Bone(B::LeftFoot) = Hold(0);
  p.Bone(B::RightFoot) = Hold(0);
  return p;
}

ProceduralPose CoverIdle() {
  ProceduralPose p = CrouchLegs("cover_idle", 0.45f);
  p.Include(LowReadyArms());
  p.Bone(B::Spine) = Swing({8, 0, 0}, {1.5f, 0, 0});
  p.Bone(B::Chest) = Hold(0, -10, 0);
  p.Bone(B::Neck) = Hold(0);
  p.Bone(B::Head) = Swing({0, 0, 0}, {0, 15, 0}, 1.0f, 0.2f);
  return p;
}

ProceduralPose CoverAim() {
  // A drop of 0.3 keeps the hips 0.15 higher than in cover_idle, with the same leg angles.
  ProceduralPose p = CrouchLegs("cover_aim", 0.3f);
  p.Include(AimArms("cover_aim"));
  p.Bone(B::Spine) = Hold(5);
  return p;
}

ProceduralPose CoverReload() {
  ProceduralPose p = CrouchLegs("cover_reload", 0.45f);
  p.Include(ReloadArms("cover_reload"));
  p.Bone(B::Spine) = Hold(12);
  return p;
}

ProceduralPose ZombieWalk() {
  ProceduralPose p = Stride("zombie_walk", 18, 15, 25, 0.04f);
  p.Bone(B::LeftUpperArm) = Swing({-80, 0, 10}, {6, 0, 0}, 1.0f, 0.5f);
  p.Bone(B::RightUpperArm) = Swing({-75, 0, -10}, {6, 0, 0}, 1.0f, 0.0f);
  p.Bone(B::LeftLowerArm) = Hold(-10);
  p.Bone(B::RightLowerArm) = Hold(-15);
  p.Bone(B::LeftHand) = Hold(20);
  p.Bone(B::RightHand) = Hold(20);
  // Neck and head bend further down here, replacing the -12.5 and -7.5 with which Stride counters
  // the lean of 25.
  p.Bone(B::Neck) = Hold(15);
  p.Bone(B::Head) = Swing({10, 0, 10}, {0, 0, 8}, 1.0f, 0.0f);
  return p;
}

ProceduralPose HandsUp() {
  ProceduralPose p = Named("hands_up");
  p.Bone(B::LeftUpperArm) = Hold(-10, 0, -150);
  p.Bone(B::RightUpperArm) = Hold(-10, 0, 150);
  // With the upper arm's -150 this makes -180 about Z, half a turn from hanging, so the forearm
  // points roughly up; the right arm mirrors it.
  p.Bone(B::LeftLowerArm) = Swing({0, 0, -30}, {0, 0, 4});
  p.Bone(B::RightLowerArm) = Swing({0, 0, 30}, {0, 0, 4}, 1.0f, 0.5f);
  p.Bone(B::LeftHand) = Hold(0);
  p.Bone(B::RightHand) = Hold(0);
  p.Bone(B::Spine) = Swing({4, 0, 0}, {2, 0, 0});
  p.Bone(B::Head) = Hold(10);
  return p;
}

// Built on first use. A deque keeps references to its elements valid when push_back adds more, so
// pointers from Find survive Register; a vector could move the poses.
std::deque<ProceduralPose>& Poses() {
  static std::deque<ProceduralPose> poses = [] {
    std::deque<ProceduralPose> d;
    d.push_back(Idle());
    d.push_back(Walk());
    d.push_back(Run());
    d.push_back(Crouch());
    d.push_back(AimArms("aim"));
    d.push_back(Fire());
    d.push_back(ReloadArms("reload"));
    d.push_back(Hit());
    d.push_back(Panic());
    d.push_back(Death());
    d.push_back(CoverIdle());
    d.push_back(CoverAim());
    d.push_back(CoverReload());
    d.push_back(ZombieWalk());
    d.push_back(HandsUp());
    return d;
  }();
  return poses;
}

}  // namespace

const ProceduralPose* PoseLibrary::Find(const std::string& name) {
  for (auto& p : Poses())
    if (p.name == name) return &p;
  return nullptr;
}

void PoseLibrary::Register(const ProceduralPose& pose) {
  for (auto& p : Poses())
    if (p.name == pose.name) {
      // Overwrites in place, so a pointer handed out earlier now sees the new pose.
      p = pose;
      return;
    }
  Poses().push_back(pose);
}

std::vector<std::string> PoseLibrary::Names() {
  std::vector<std::string> out;
  for (auto& p : Poses()) out.push_back(p.name);
  return out;
}

}  // namespace sl
