/*
 * Builds jointed figures, from the default description or from the soldier template, and checks
 * their bones, their parts and the poses the Animator gives them. The pose tests set parameters,
 * let the app run long enough for the transitions to finish, and then measure bone positions and
 * angles. They compare against ranges, not exact poses, so a pose can be retuned within those
 * limits. The fixture points the content directory at the real game content for the length of a
 * test and puts the old one back afterwards.
 */
#include <gtest/gtest.h>

#include "engine/animation/BodyPart.h"
#include "engine/animation/HumanoidBuilder.h"
#include "engine/core/Paths.h"
#include "tests/engine/animation/AnimationFixture.h"

using namespace sl;
using test::AnimationFixture;

namespace {

struct Humanoid : AnimationFixture {
  // Initialised before the constructor body runs, so it holds the directory in use before the
  // change below, which the destructor restores.
  std::string savedContent = Paths::ContentDir();
  Humanoid() { Paths::SetContentDir(SCOPELINE_CONTENT_DIR); }
  ~Humanoid() override { Paths::SetContentDir(savedContent); }

  // Uses EXPECT because gtest's ASSERT macros can only be used in functions returning void. A
  // failed load is therefore reported here but still handed back to the test.
  HumanoidBuild Soldier() {
    HumanoidBuild b = HumanoidBuilder::BuildFromFile("characters/soldier.json");
    EXPECT_NE(b.root, nullptr);
    EXPECT_NE(b.animator, nullptr);
    return b;
  }
  static float HeadHeight(const HumanoidBuild& b) { return b.Bone(HumanBodyBones::Head)->position().y; }
  // The muzzle the way the soldiers find it: the first child of the right hand that has one.
  static Transform* FindMuzzle(Animator* a) {
    Transform* hand = a->GetBoneTransform(HumanBodyBones::RightHand);
    if (!hand) return nullptr;
    for (Transform* c : hand->children())
      if (Transform* m = c->Find("muzzle")) return m;
    return nullptr;
  }
  // The angle in degrees between the spine and its rest rotation. It has no sign, so a bend in
  // either direction counts.
  static float SpineBend(const HumanoidBuild& b) {
    return Quaternion::Angle(b.Bone(HumanBodyBones::Spine)->localRotation(), Quaternion::identity);
  }
};

TEST_F(Humanoid, GetBoneTransformReturnsTheBuiltBones) {
  HumanoidBuild b = HumanoidBuilder::Build(CharacterDesc{});
  auto* a = b.root->AddComponent<Animator>();
  // Walks the bones by number, relying on the enum running from 0 without gaps up to
  // kHumanBoneCount.
  for (int i = 0; i < kHumanBoneCount; ++i) {
    auto bone = static_cast<HumanBodyBones>(i);
    SCOPED_TRACE(HumanBoneName(bone));
    ASSERT_NE(b.Bone(bone), nullptr);
    EXPECT_EQ(a->GetBoneTransform(bone), b.Bone(bone));
    EXPECT_EQ(b.Bone(bone)->gameObject()->name(), HumanBoneName(bone));
    // LastBone doubles as the answer for a bone without a parent; such a bone hangs directly on
    // the root object.
    HumanBodyBones up = HumanBoneParent(bone);
    EXPECT_EQ(b.Bone(bone)->parent(), up == HumanBodyBones::LastBone ? b.root->transform() : b.Bone(up));
  }
  EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::LastBone), nullptr);
  EXPECT_TRUE(a->isHuman());
  // The default figure stands on the ground about 1.8 units tall.
  EXPECT_NEAR(b.Bone(HumanBodyBones::LeftFoot)->position().y, 0.08f, 1e-4f);
  EXPECT_GT(HeadHeight(b), 1.5f);

  // An animator on an object without bones still works, but answers null for a bone and is not
  // human.
  Animator* plain = GameObject::Create("Crate")->AddComponent<Animator>();
  EXPECT_EQ(plain->GetBoneTransform(HumanBodyBones::Head), nullptr);
  EXPECT_FALSE(plain->isHuman());
}

TEST_F(Humanoid, SoldierTemplateHasABodyOfPartsAndAGunWithAMuzzle) {
  HumanoidBuild b = Soldier();
  ASSERT_TRUE(b.root);
  EXPECT_EQ(b.root->name(), "Soldier");
  for (int i = 0; i < kHumanBoneCount; ++i) {
    auto bone = static_cast<HumanBodyBones>(i);
    SCOPED_TRACE(HumanBoneName(bone));
    auto* part = b.Bone(bone)->gameObject()->GetComponent<BodyPart>();
    ASSERT_NE(part, nullptr);  // every bone carries its collider part
    EXPECT_TRUE(part->collider);
    EXPECT_GT(part->mass, 0.0f);
    EXPECT_EQ(part->bone, bone);
  }
  int ragdollBodies = 0;
  // Adds 1 for a part that sits on the bone itself and 0 for extras, so the sum must equal the
  // number of bones.
  for (const HumanoidPart& p : b.parts) ragdollBodies += p.onBone;
  EXPECT_EQ(ragdollBodies, kHumanBoneCount);
  Transform* helmet = b.Bone(HumanBodyBones::Head)->Find("Helmet");
  ASSERT_NE(helmet, nullptr);
  // The helmet has a BodyPart like the bones do, but with its collider flag off.
  EXPECT_FALSE(helmet->gameObject()->GetComponent<BodyPart>()->collider);

  Transform* muzzle = FindMuzzle(b.animator);
  ASSERT_NE(muzzle, nullptr);
  // The search through the hand and the lookup by point name must lead to the same transform, or
  // the two ways of finding the muzzle would disagree.
  EXPECT_EQ(muzzle, b.Point("muzzle"));
  EXPECT_EQ(muzzle->parent(), b.Point("Gun"));
  // The gun fires along the muzzle's left (its -right axis), which is the gun's forward.
  EXPECT_LT(Vector3::Angle(-muzzle->right(), muzzle->parent()->forward()), 0.01f);
  EXPECT_NE(b.Point("HealthBarPoint"), nullptr);
}

TEST_F(Humanoid, AimPosePointsTheGunAheadAtShoulderHeight) {
  HumanoidBuild b = Soldier();
  // Turned by 30 degrees so that the test tells aiming along the body's own forward from aiming
  // along the world's.
  b.root->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
  b.animator->SetBool("Aim", true);
  app.RunFor(1.0f);
  ASSERT_TRUE(b.animator->GetCurrentAnimatorStateInfo(1).IsName("Aim"));
  Transform* muzzle = FindMuzzle(b.animator);
  EXPECT_LT(Vector3::Angle(-muzzle->right(), b.root->transform()->forward()), 12.0f);
  EXPECT_GT(muzzle->position().y, 1.2f);
  EXPECT_LT(muzzle->position().y, 1.7f);
  // Lowered again, the gun points at the ground ahead.
  b.animator->SetBool("Aim", false);
  app.RunFor(1.0f);
  // The y part of a unit vector is the sine of its slope, so below -0.1 means pointing down by
  // about 6 degrees or more.
  EXPECT_LT((-muzzle->right()).y, -0.1f);
}

TEST_F(Humanoid, CrouchAndDeathBringTheHeadDown) {
  HumanoidBuild b = Soldier();
  // One frame puts the figure into its animated stance, so the crouch is compared with that and
  // not with the pose it was built in.
  app.Frame();
  const float standing = HeadHeight(b);
  b.animator->SetBool("Crouch", true);
  app.RunFor(1.0f);
  EXPECT_LT(HeadHeight(b), standing - 0.3f);
  // Crouch is still true here, so this also shows that death wins over crouching.
  b.animator->SetBool("Dead", true);
  app.RunFor(2.0f);
  EXPECT_TRUE(b.animator->GetCurrentAnimatorStateInfo(0).IsName("Death"));
  EXPECT_LT(HeadHeight(b), 0.5f);
  EXPECT_GT(HeadHeight(b), 0.0f);
}

// With the speed at 0 a frame applies the pose without moving on, so the feet are measured at the
// very point of the cycle that was asked for.
TEST_F(Humanoid, WalkingLegsTakeTurns) {
  HumanoidBuild b = Soldier();
  b.animator->SetFloat("Speed", 2.0f);  // the walk of the blend
  b.animator->SetSpeed(0.0f);           // hold the cycle where it is put
  auto stride = [&](float t) {
    b.animator->Play("Locomotion", 0, t);
    app.Frame();
    // Measured in the root's space, z is the distance ahead of the body, wherever the root stands
    // and faces.
    Vector3 left = b.root->transform()->InverseTransformPoint(b.Bone(HumanBodyBones::LeftFoot)->position());
    Vector3 right = b.root->transform()->InverseTransformPoint(b.Bone(HumanBodyBones::RightFoot)->position());
    return right.z - left.z;
  };
  // At a quarter of the cycle the right foot leads, and half a cycle later the left one does, so
  // the difference changes sign.
  EXPECT_GT(stride(0.25f), 0.2f);
  EXPECT_LT(stride(0.75f), -0.2f);
}

TEST_F(Humanoid, HitReactionAddsAJoltThatDiesAway) {
  HumanoidBuild b = Soldier();
  app.RunFrames(2);
  // The idle pose may move the spine a little, so it is held to less than 4 degrees instead of
  // exactly 0.
  EXPECT_LT(SpineBend(b), 4.0f);
  b.animator->SetTrigger("Hit");
  app.RunFrames(2);
  EXPECT_TRUE(b.animator->GetCurrentAnimatorStateInfo(3).IsName("Hit"));
  EXPECT_GT(SpineBend(b), 10.0f);
  app.RunFor(1.0f);
  EXPECT_TRUE(b.animator->GetCurrentAnimatorStateInfo(3).IsName("No hit"));
  EXPECT_LT(SpineBend(b), 4.0f);
}

TEST_F(Humanoid, DisabledAnimatorHoldsThePose) {
  HumanoidBuild b = Soldier();
  // The figure is running when it is switched off, so a pose that kept on changing would show as a
  // difference.
  b.animator->SetFloat("Speed", 5.0f);
  app.RunFrames(3);
  b.animator->SetEnabled(false);
  std::vector<Quaternion> held;
  for (Transform* t : b.bones) held.push_back(t->localRotation());
  const Vector3 hips = b.Bone(HumanBodyBones::Hips)->localPosition();
  app.RunFor(1.0f);
  for (size_t i = 0; i < held.size(); ++i) EXPECT_TRUE(b.bones[i]->localRotation() == held[i]) << i;
  EXPECT_TRUE(b.Bone(HumanBodyBones::Hips)->localPosition().Exactly(hips));
  b.animator->SetEnabled(true);
  app.Frame();
  // The held rotations were stored in the order of b.bones, so this index relies on that list
  // following the enum.
  EXPECT_FALSE(b.Bone(HumanBodyBones::LeftUpperLeg)->localRotation() == held[static_cast<size_t>(HumanBodyBones::LeftUpperLeg)]);
}

TEST_F(Humanoid, ACopyAnimatesItsOwnBones) {
  HumanoidBuild b = Soldier();
  app.Frame();
  GameObject* copy = Object::Instantiate(b.root);
  auto* a = copy->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  Transform* hips = a->GetBoneTransform(HumanBodyBones::Hips);
  ASSERT_NE(hips, nullptr);
  // The copy's animator must find the hips below its own root. If it kept the source's bones,
  // setting Dead on the copy would lay the source down.
  EXPECT_TRUE(hips->IsChildOf(copy->transform()));
  a->SetBool("Dead", true);
  app.RunFor(1.5f);
  EXPECT_LT(a->GetBoneTransform(HumanBodyBones::Head)->position().y, 0.5f);
  EXPECT_GT(HeadHeight(b), 1.5f);
}

// Each text has one mistake, and the message must contain both the path passed in and the words
// that point to the mistake, since a template author has little else to go by. The last case is
// cut off in the middle and tests the JSON reader itself.
TEST_F(Humanoid, TemplateErrorsNameTheFileAndThePart) {
  struct Case {
    const char* json;
    const char* mentions;
  };
  const std::vector<Case> cases = {
      {R"({"parts": [{"bone": "Tail"}]})", "unknown bone 'Tail'"},
      {R"({"parts": [{"bone": "Head"}, {"bone": "Head", "shape": "sphere"}]})", "bone 'Head' has two parts without a name"},
      {R"({"parts": [{"bone": "Head", "shape": "cone"}]})", "part 'Head': unknown shape 'cone'"},
      {R"({"parts": [{"bone": "Head", "color": "teal"}]})", "unknown colour 'teal'"},
      {R"({"parts": [{"bone": "Head", "size": [0.2, 0, 0.2]}]})", "size must be above 0"},
      {R"({"props": [{"name": "Gun", "bone": "RightHand", "points": [{"position": [0, 0, 1]}]}]})", "prop 'Gun': missing 'name'"},
      {R"({"parts": [{"bone": "Head", "colour": [1, 0, 0]}]})", "unknown key 'colour'"},
      {R"({"parts": [)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    CharacterDesc d;
    std::string error;
    EXPECT_FALSE(CharacterDesc::Parse(c.json, "characters/odd.json", d, &error));
    EXPECT_NE(error.find("characters/odd.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
  // Loading from a file has no error argument here: a missing file gives a build with a null root
  // and writes the error to the log.
  HumanoidBuild none = HumanoidBuilder::BuildFromFile("characters/nobody.json");
  EXPECT_EQ(none.root, nullptr);
  EXPECT_TRUE(capture.Contains("nobody.json: cannot be read", LogType::Error));
}

}  // namespace
