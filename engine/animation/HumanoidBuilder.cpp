/*
 * Turns a CharacterDesc into game objects and returns pointers to them in a HumanoidBuild. Build
 * creates the root, then the bones, then the parts, props and points that hang from those bones,
 * and last an Animator if a controller path is set. BuildFromFile puts loading and error logging
 * in front of it.
 */
#include "engine/animation/HumanoidBuilder.h"

#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace sl {

namespace {

BodyPart* AddPart(GameObject* go, const CharacterPartDesc& d, HumanBodyBones bone) {
  auto* p = go->AddComponent<BodyPart>();
  p->shape = d.shape;
  p->size = d.size;
  p->center = d.center;
  p->rotation = d.rotation;
  p->color = d.color;
  p->collider = d.collider;
  p->mass = d.mass;
  p->bone = bone;
  return p;
}

// Puts a part on `owner` itself (no name) or on a new child named after it.
HumanoidPart PlacePart(GameObject* owner, const CharacterPartDesc& d, HumanBodyBones bone, bool bonePart) {
  HumanoidPart out;
  out.bone = bone;
  // onBone is set only for an unnamed part of a bone: a part named "Helmet" on Head gets its own
  // child object and leaves it false.
  if (d.name.empty()) {
    out.object = owner;
    out.onBone = bonePart;
  } else {
    out.object = GameObject::Create(d.name, owner->transform());
  }
  // Parts of props get LastBone in the component, while HumanoidPart::bone still tells which bone
  // the prop hangs from.
  out.part = AddPart(out.object, d, bonePart ? bone : HumanBodyBones::LastBone);
  return out;
}

Transform* MakePoint(const CharacterPointDesc& p, Transform* parent) {
  GameObject* go = GameObject::Create(p.name, parent);
  go->transform()->SetLocalPosition(p.position);
  go->transform()->SetLocalRotation(Quaternion::Euler(p.rotation));
  return go->transform();
}

}  // namespace

Transform* HumanoidBuild::Point(const std::string& name) const {
  for (const auto& [n, t] : points)
    if (n == name) return t;
  return nullptr;
}

HumanoidBuild HumanoidBuilder::Build(const CharacterDesc& desc, Transform* parent) {
  HumanoidBuild out;
  out.root = GameObject::Create(desc.name, parent);
  // Bones are listed parent first.
  for (int i = 0; i < kHumanBoneCount; ++i) {
    const auto bone = static_cast<HumanBodyBones>(i);
    const HumanBodyBones up = HumanBoneParent(bone);
    // The parent's slot is already filled because its enum value is lower: Head is 4, Neck 3. Hips
    // has no parent bone and goes under the root.
    Transform* p = up == HumanBodyBones::LastBone ? out.root->transform() : out.bones[static_cast<size_t>(up)];
    GameObject* go = GameObject::Create(HumanBoneName(bone), p);
    go->transform()->SetLocalPosition(desc.bonePositions[static_cast<size_t>(i)]);
    out.bones[static_cast<size_t>(i)] = go->transform();
  }
  for (const auto& d : desc.parts) {
    // d.bone must be a real bone, as LastBone (17) is past the end of the array; Parse ensures
    // this by reading the name through Bone.
    GameObject* boneObject = out.bones[static_cast<size_t>(d.bone)]->gameObject();
    out.parts.push_back(PlacePart(boneObject, d, d.bone, true));
  }
  for (const auto& prop : desc.props) {
    GameObject* go = GameObject::Create(prop.name, out.bones[static_cast<size_t>(prop.bone)]);
    go->transform()->SetLocalPosition(prop.position);
    go->transform()->SetLocalRotation(Quaternion::Euler(prop.rotation));
    // A prop is listed ahead of its own points, so Point returns the prop if both share a name.
    out.points.emplace_back(prop.name, go->transform());
    for (const auto& d : prop.parts) {
      HumanoidPart part = PlacePart(go, d, prop.bone, false);
      part.bone = prop.bone;
      out.parts.push_back(part);
    }
    for (const auto& pt : prop.points) out.points.emplace_back(pt.name, MakePoint(pt, go->transform()));
  }
  for (const auto& pt : desc.points)
    out.points.emplace_back(pt.name, MakePoint(pt, out.bones[static_cast<size_t>(pt.bone)]));
  if (!desc.controller.empty()) {
    out.animator = out.root->AddComponent<Animator>();
    out.animator->SetApplyRootMotion(desc.applyRootMotion);
    out.animator->SetControllerPath(desc.controller);
  }
  return out;
}

HumanoidBuild HumanoidBuilder::BuildFromFile(const std::string& path, Transform* parent) {
  CharacterDesc desc;
  std::string error;
  if (!CharacterDesc::LoadFile(path, desc, &error)) {
    Debug::LogError(error);
    // root stays null in the empty result, which is how a caller sees the failure.
    return {};
  }
  return Build(desc, parent);
}

}  // namespace sl
