#include "game/ai/CharacterBody.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

#include "engine/animation/Animator.h"
#include "engine/animation/CharacterDesc.h"
#include "engine/animation/HumanoidBuilder.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/weapon/HealthManager.h"
#include "game/weapon/HitCheck.h"

namespace sl::game {

namespace {

// One lit material per colour, shared by every body drawn.
std::shared_ptr<Material> MaterialFor(const Color& c) {
  static std::map<std::tuple<float, float, float, float>, std::shared_ptr<Material>> cache;
  auto& m = cache[{c.r, c.g, c.b, c.a}];
  if (!m) m = Material::Lit(c);
  return m;
}

// A character template as read from its file, or the error of reading it.
struct ReadCharacter {
  std::shared_ptr<const CharacterDesc> desc;
  std::string error;
  std::filesystem::file_time_type written;
};

// The template at path, read once for as long as the file stays as it was.
const ReadCharacter& CharacterAt(const std::string& path) {
  static std::map<std::string, ReadCharacter> read;
  std::filesystem::path file(path);
  if (file.is_relative()) file = std::filesystem::path(Paths::ContentDir()) / file;
  const std::string key = file.lexically_normal().generic_string();
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(file, ec);
  auto it = read.find(key);
  if (it != read.end() && it->second.written == written) return it->second;
  ReadCharacter entry;
  entry.written = written;
  auto desc = std::make_shared<CharacterDesc>();
  if (CharacterDesc::LoadFile(path, *desc, &entry.error)) entry.desc = std::move(desc);
  return read[key] = std::move(entry);
}

// Every object from t down gets the tag.
void TagBody(Transform* t, const std::string& tag) {
  t->gameObject()->SetTag(tag);
  for (Transform* child : t->children()) TagBody(child, tag);
}

void Draw(GameObject* go, const BodyPart& p) {
  auto* filter = go->AddComponent<MeshFilter>();
  Vector3 scale = p.size;
  switch (p.shape) {
    case PrimitiveShape::Box: filter->SetPrimitive(PrimitiveType::Cube); break;
    case PrimitiveShape::Sphere: filter->SetPrimitive(PrimitiveType::Sphere); break;
    case PrimitiveShape::Capsule:
      filter->SetPrimitive(PrimitiveType::Capsule);
      scale.y = p.size.y / 2.0f;  // the capsule mesh is two units from end to end
      break;
    case PrimitiveShape::Cylinder:
      filter->SetPrimitive(PrimitiveType::Cylinder);
      scale.y = p.size.y / 2.0f;
      break;
  }
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetMeshPose(p.center, p.rotation, scale);
  r->SetSharedMaterial(MaterialFor(p.color));
}

void AddCollider(GameObject* go, const BodyPart& p) {
  switch (p.shape) {
    case PrimitiveShape::Box: {
      auto* c = go->AddComponent<BoxCollider>();
      c->SetSize(p.size);
      c->SetCenter(p.center);
      break;
    }
    case PrimitiveShape::Sphere: {
      auto* c = go->AddComponent<SphereCollider>();
      c->SetRadius(p.size.x / 2.0f);
      c->SetCenter(p.center);
      break;
    }
    case PrimitiveShape::Capsule:
    case PrimitiveShape::Cylinder: {
      auto* c = go->AddComponent<CapsuleCollider>();
      c->SetRadius(p.size.x / 2.0f);
      c->SetHeight(p.size.y);
      c->SetDirection(1);
      c->SetCenter(p.center);
      break;
    }
  }
}

}  // namespace

void CharacterBody::Reflect(TypeBuilder<CharacterBody>& t) {
  t.Field("character", &CharacterBody::character)
      .Field("variants", &CharacterBody::variants)
      .Field("colliderLayer", &CharacterBody::colliderLayer)
      .Field("hitZones", &CharacterBody::hitZones)
      .Field("ufoZones", &CharacterBody::ufoZones)
      .Field("ufoDamage", &CharacterBody::ufoDamage)
      .Field("ufoHeadDamage", &CharacterBody::ufoHeadDamage)
      .Field("swingLimit", &CharacterBody::swingLimit)
      .Field("twistLimit", &CharacterBody::twistLimit)
      .Field("stiffBones", &CharacterBody::stiffBones);
}

void CharacterBody::Awake() {
  if (built_ || (character.empty() && variants.empty())) return;
  built_ = true;
  const std::string& path =
      variants.empty() ? character : variants[static_cast<size_t>(Random::Range(0, static_cast<int>(variants.size())))];
  const ReadCharacter& read = CharacterAt(path);
  if (!read.desc) {
    Debug::LogError(read.error);
    return;
  }
  // A copy of a built character already carries its body.
  if (transform()->Find(read.desc->name)) return;
  CharacterDesc desc = *read.desc;
  desc.controller.clear();  // the animator sits on this object, with the rest of the character
  HumanoidBuild body = HumanoidBuilder::Build(desc, transform());
  HealthManager* health = GetComponent<HealthManager>();
  std::array<Rigidbody*, kHumanBoneCount> bodies{};
  std::vector<Collider*> boneColliders;
  for (const HumanoidPart& part : body.parts) {
    Draw(part.object, *part.part);
    if (!part.onBone || !part.part->collider) continue;
    GameObject* go = part.object;
    go->SetLayer(colliderLayer);
    AddCollider(go, *part.part);
    if (Collider* c = go->GetComponent<Collider>()) boneColliders.push_back(c);
    const bool stiff = std::find(stiffBones.begin(), stiffBones.end(), HumanBoneName(part.bone)) != stiffBones.end();
    if (!stiff) {
      auto* rb = go->AddComponent<Rigidbody>();
      rb->SetMass(part.part->mass);
      rb->SetIsKinematic(true);
      // Bones are thick and slow next to their step: no sweep needed, and sweeps jar the joints.
      rb->SetCollisionDetectionMode(CollisionDetectionMode::Discrete);
      bodies[static_cast<size_t>(part.bone)] = rb;
    }
    if (hitZones) {
      auto* zone = go->AddComponent<HitCheck>();
      zone->healthManager = health;
      zone->Ufo = ufoZones;
      if (ufoZones) zone->Damage = part.bone == HumanBodyBones::Head ? ufoHeadDamage : ufoDamage;
    }
  }
  if (body.root) TagBody(body.root->transform(), gameObject()->tag());
  // A collider on the character's own object (an alien's, for the UFO's triggers) never meets its bones.
  for (Collider* own : gameObject()->GetComponents<Collider>())
    for (Collider* bone : boneColliders) Physics::IgnoreCollision(own, bone);
  // Each bone body hangs from the nearest bone above it that has one.
  for (int i = 0; i < kHumanBoneCount; ++i) {
    Rigidbody* rb = bodies[static_cast<size_t>(i)];
    if (!rb) continue;
    HumanBodyBones up = HumanBoneParent(static_cast<HumanBodyBones>(i));
    while (up != HumanBodyBones::LastBone && !bodies[static_cast<size_t>(up)]) up = HumanBoneParent(up);
    if (up == HumanBodyBones::LastBone) continue;
    auto* joint = rb->gameObject()->AddComponent<CharacterJoint>();
    joint->SetConnectedBody(bodies[static_cast<size_t>(up)]);
    joint->SetSwingLimit(swingLimit);
    joint->SetTwistLimit(twistLimit);
  }
  if (Animator* a = GetComponent<Animator>()) a->Rebind();
}

}  // namespace sl::game
