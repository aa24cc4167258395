#pragma once
// The bones of a humanoid character, parent before child. Bone objects carry these names.
#include <string>

namespace sl {

enum class HumanBodyBones {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  LastBone
};

// Number of real bones (LastBone excluded).
inline constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);

// The bone's name, as its object is named ("Hips", "LeftUpperArm", ...); "" for LastBone.
const std::string& HumanBoneName(HumanBodyBones bone);
// The bone of that name; false when the name is not a bone.
bool HumanBoneFromName(const std::string& name, HumanBodyBones& out);
// The bone's parent in the standard hierarchy; LastBone for Hips (its parent is the character root).
HumanBodyBones HumanBoneParent(HumanBodyBones bone);

}  // namespace sl
