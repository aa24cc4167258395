#include "game/ai/CharacterPoses.h"

#include "engine/animation/PoseLibrary.h"

namespace sl::game {

namespace {

using B = HumanBodyBones;

// Bone axes in the bind pose: a negative X turn swings a limb forward, a positive X turn leans
// the spine forward and bends a knee back; +Z moves the right arm out, -Z the left one.

PoseChannel Hold(float x, float y = 0.0f, float z = 0.0f) {
  PoseChannel c;
  c.used = true;
  c.value = {x, y, z};
  return c;
}

// A rotation swinging around `value` by `swing`, once per state loop from `phase`.
PoseChannel Swing(Vector3 value, Vector3 swing, float phase = 0.0f, float cycles = 1.0f) {
  PoseChannel c = Hold(value.x, value.y, value.z);
  c.swing = swing;
  c.wave = PoseWave::Sine;
  c.cycles = cycles;
  c.phase = phase;
  return c;
}

ProceduralPose Named(const char* name) {
  ProceduralPose p;
  p.name = name;
  return p;
}

// Legs stepping once per loop: stride amplitude, knee bend and a forward lean, in degrees;
// bob is the hips' rise and fall in units.
void Legs(ProceduralPose& p, float stride, float knee, float lean, float bob) {
  p.Bone(B::LeftUpperLeg) = Swing({-stride * 0.2f, 0, 0}, {stride, 0, 0}, 0.0f);
  p.Bone(B::RightUpperLeg) = Swing({-stride * 0.2f, 0, 0}, {stride, 0, 0}, 0.5f);
  p.Bone(B::LeftLowerLeg) = Swing({knee, 0, 0}, {knee, 0, 0}, 0.75f);
  p.Bone(B::RightLowerLeg) = Swing({knee, 0, 0}, {knee, 0, 0}, 0.25f);
  p.Bone(B::LeftFoot) = Swing({0, 0, 0}, {stride * 0.3f, 0, 0}, 0.0f);
  p.Bone(B::RightFoot) = Swing({0, 0, 0}, {stride * 0.3f, 0, 0}, 0.5f);
  p.Bone(B::Spine) = Hold(lean);
  p.Bone(B::Chest) = Swing({lean * 0.3f, 0, 0}, {0, stride * 0.15f, 0}, 0.5f);
  p.Bone(B::Neck) = Hold(-lean * 0.5f);
  p.Bone(B::Head) = Hold(-lean * 0.3f);
  p.hips = Swing({0, 0, 0}, {0, bob, 0}, 0.25f, 2.0f);
}

// Empty hands swinging against the legs: each arm moves with the opposite leg.
void SwingingArms(ProceduralPose& p, float swing, float out, float elbow) {
  p.Bone(B::LeftUpperArm) = Swing({0, 0, -out}, {swing, 0, 0}, 0.5f);
  p.Bone(B::RightUpperArm) = Swing({0, 0, out}, {swing, 0, 0}, 0.0f);
  p.Bone(B::LeftLowerArm) = Hold(-elbow);
  p.Bone(B::RightLowerArm) = Hold(-elbow);
  p.Bone(B::LeftHand) = Hold(0);
  p.Bone(B::RightHand) = Hold(0);
}

ProceduralPose UnarmedIdle() {
  ProceduralPose p = Named("unarmed_idle");
  p.Bone(B::LeftUpperArm) = Swing({0, 0, -6}, {1.5f, 0, 0}, 0.0f);
  p.Bone(B::RightUpperArm) = Swing({0, 0, 6}, {1.5f, 0, 0}, 0.5f);
  p.Bone(B::LeftLowerArm) = Hold(-12);
  p.Bone(B::RightLowerArm) = Hold(-12);
  p.Bone(B::LeftHand) = Hold(0);
  p.Bone(B::RightHand) = Hold(0);
  p.Bone(B::Spine) = Swing({1, 0, 0}, {1, 0, 0});
  p.Bone(B::Chest) = Swing({0, 0, 0}, {1.5f, 0, 0}, 0.1f);
  p.Bone(B::Neck) = Hold(0);
  p.Bone(B::Head) = Swing({2, 0, 0}, {0, 12, 0}, 0.3f);
  p.Bone(B::LeftUpperLeg) = Hold(0, 0, -2);
  p.Bone(B::RightUpperLeg) = Hold(0, 0, 2);
  p.Bone(B::LeftLowerLeg) = Hold(2);
  p.Bone(B::RightLowerLeg) = Hold(2);
  p.Bone(B::LeftFoot) = Hold(0);
  p.Bone(B::RightFoot) = Hold(0);
  p.hips = Swing({0, 0, 0}, {0, 0.004f, 0});
  return p;
}

ProceduralPose UnarmedWalk() {
  ProceduralPose p = Named("unarmed_walk");
  Legs(p, 25, 20, 3, 0.03f);
  SwingingArms(p, 20, 5, 15);
  return p;
}

ProceduralPose UnarmedRun() {
  ProceduralPose p = Named("unarmed_run");
  Legs(p, 45, 40, 10, 0.06f);
  SwingingArms(p, 40, 8, 85);
  return p;
}

ProceduralPose ZombieIdle() {
  ProceduralPose p = Named("zombie_idle");
  p.Bone(B::Spine) = Swing({25, 0, 0}, {3, 0, 0});
  p.Bone(B::Chest) = Swing({10, 0, 0}, {0, 0, 4}, 0.25f);
  p.Bone(B::Neck) = Hold(15);
  p.Bone(B::Head) = Swing({10, 0, 12}, {0, 0, 6}, 0.4f);
  p.Bone(B::LeftUpperArm) = Swing({-75, 0, 10}, {10, 0, 0}, 0.5f);
  p.Bone(B::RightUpperArm) = Swing({-70, 0, -10}, {10, 0, 0}, 0.0f);
  p.Bone(B::LeftLowerArm) = Hold(-10);
  p.Bone(B::RightLowerArm) = Hold(-20);
  p.Bone(B::LeftHand) = Hold(20);
  p.Bone(B::RightHand) = Hold(20);
  p.Bone(B::LeftUpperLeg) = Hold(-8, 0, -4);
  p.Bone(B::RightUpperLeg) = Hold(-4, 0, 4);
  p.Bone(B::LeftLowerLeg) = Hold(12);
  p.Bone(B::RightLowerLeg) = Hold(8);
  p.Bone(B::LeftFoot) = Hold(-4);
  p.Bone(B::RightFoot) = Hold(-4);
  p.hips = Swing({0, -0.05f, 0}, {0, 0.01f, 0});
  return p;
}

}  // namespace

void CharacterPoses::Register() {
  static const bool done = [] {
    for (const ProceduralPose& p : {UnarmedIdle(), UnarmedWalk(), UnarmedRun(), ZombieIdle()})
      PoseLibrary::Register(p);
    return true;
  }();
  (void)done;
}

}  // namespace sl::game
