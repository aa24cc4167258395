/*
 * Maps bones to names, names to bones, and bones to their parents. The name table is indexed by
 * the enum's value, so its order must match the enum; the parent relation is a separate switch.
 * LastBone means no bone: its name is empty and it is the parent given for Hips.
 */
#include "engine/animation/HumanBodyBones.h"

#include <array>

namespace sl {

namespace {
// One slot more than there are bones: index 17 holds the empty name of LastBone.
const std::array<std::string, kHumanBoneCount + 1>& Names() {
  static const std::array<std::string, kHumanBoneCount + 1> names = {
      "Hips",          "Spine",         "Chest",        "Neck",         "Head",         "LeftUpperArm",
      "LeftLowerArm",  "LeftHand",      "RightUpperArm", "RightLowerArm", "RightHand",   "LeftUpperLeg",
      "LeftLowerLeg",  "LeftFoot",      "RightUpperLeg", "RightLowerLeg", "RightFoot",   ""};
  return names;
}
}  // namespace

const std::string& HumanBoneName(HumanBodyBones bone) {
  int i = static_cast<int>(bone);
  // Values outside the enum share the empty name, so the index stays within the table.
  if (i < 0 || i > kHumanBoneCount) i = kHumanBoneCount;
  return Names()[static_cast<size_t>(i)];
}

bool HumanBoneFromName(const std::string& name, HumanBodyBones& out) {
  // Stops before the empty entry, so "" is not found; on false `out` is left as it was.
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (Names()[static_cast<size_t>(i)] == name) {
      out = static_cast<HumanBodyBones>(i);
      return true;
    }
  return false;
}

HumanBodyBones HumanBoneParent(HumanBodyBones bone) {
  using B = HumanBodyBones;
  switch (bone) {
    case B::Hips: return B::LastBone;
    case B::Spine: return B::Hips;
    case B::Chest: return B::Spine;
    case B::Neck: return B::Chest;
    case B::Head: return B::Neck;
    case B::LeftUpperArm: return B::Chest;
    case B::LeftLowerArm: return B::LeftUpperArm;
    case B::LeftHand: return B::LeftLowerArm;
    case B::RightUpperArm: return B::Chest;
    case B::RightLowerArm: return B::RightUpperArm;
    case B::RightHand: return B::RightLowerArm;
    case B::LeftUpperLeg: return B::Hips;
    case B::LeftLowerLeg: return B::LeftUpperLeg;
    case B::LeftFoot: return B::LeftLowerLeg;
    case B::RightUpperLeg: return B::Hips;
    case B::RightLowerLeg: return B::RightUpperLeg;
    case B::RightFoot: return B::RightLowerLeg;
    case B::LastBone: break;
  }
  return B::LastBone;
}

}  // namespace sl
