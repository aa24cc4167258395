#pragma once
// Builds a character from a template: a root object, the bone hierarchy named after the bones,
// a BodyPart on each bone (and named extra parts as child objects), props with their points
// (the gun under the right hand with its "muzzle"), named points, and an Animator when the
// template names a controller. Physics attaches colliders and rigidbodies to the parts listed
// in the result (those with `collider` set; the bones' own parts form the ragdoll).
#include <array>
#include <string>
#include <vector>

#include "engine/animation/CharacterDesc.h"

namespace sl {

class Animator;
class GameObject;
class Transform;

struct HumanoidPart {
  GameObject* object = nullptr;  // a bone, a child of a bone, a prop or a child of a prop
  BodyPart* part = nullptr;
  HumanBodyBones bone = HumanBodyBones::LastBone;  // the bone it hangs from (props: their bone)
  bool onBone = false;  // the bone's own part: a ragdoll body
};

struct HumanoidBuild {
  GameObject* root = nullptr;  // nullptr when the template could not be read
  std::array<Transform*, kHumanBoneCount> bones{};
  std::vector<HumanoidPart> parts;
  std::vector<std::pair<std::string, Transform*>> points;  // props and points, in template order
  Animator* animator = nullptr;

  Transform* Bone(HumanBodyBones b) const { return bones[static_cast<size_t>(b)]; }
  // The first prop or point of that name, or nullptr.
  Transform* Point(const std::string& name) const;
};

class HumanoidBuilder {
 public:
  // Builds the character under parent (or at the scene root), active.
  static HumanoidBuild Build(const CharacterDesc& desc, Transform* parent = nullptr);
  // Loads a template file (relative paths in the content folder) and builds it; on failure
  // logs an error naming the file and returns an empty result.
  static HumanoidBuild BuildFromFile(const std::string& path, Transform* parent = nullptr);
};

}  // namespace sl
