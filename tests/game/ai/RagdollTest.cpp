// The soldier's ragdoll: which bones get bodies and joints, and how dead bodies come to rest.
#include <algorithm>

#include "AiFixture.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/SphereCollider.h"
#include "game/ai/RagdollRest.h"
#include "game/weapon/HitCheck.h"

namespace sl::aitest {
namespace {

struct Ragdoll : AiLevel {
  void SetUp() override { Floor(); }

  // A stand-in body: balls rolling on the floor at `speed` under one object with a RagdollRest.
  RagdollRest* Body(const Vector3& at, float speed, int maxSettling = 3) {
    GameObject* go = GameObject::Create("Body");
    go->SetActive(false);
    go->transform()->SetPosition(at);
    for (int i = 0; i < 3; ++i) {
      GameObject* ball = GameObject::Create("Ball", go->transform());
      ball->transform()->SetLocalPosition({0.5f * static_cast<float>(i), 0.25f, 0});
      ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
      ball->AddComponent<Rigidbody>()->SetVelocity({0, 0, speed});
    }
    auto* rest = go->AddComponent<RagdollRest>();
    rest->drag = rest->angularDrag = 0.0f;  // keep rolling at the speed given
    rest->maxSettling = maxSettling;
    go->SetActive(true);
    return rest;
  }
  static bool Asleep(RagdollRest* r) {
    auto bodies = r->GetComponentsInChildren<Rigidbody>(true);
    return std::all_of(bodies.begin(), bodies.end(), [](Rigidbody* rb) { return rb->IsSleeping(); });
  }
};

TEST_F(Ragdoll, StiffBonesKeepTheirHitZonesAndRideTheBoneAbove) {
  StateController* s = Soldier({0, 0, 0});
  for (HumanBodyBones bone : {HumanBodyBones::Neck, HumanBodyBones::LeftHand, HumanBodyBones::RightHand,
                              HumanBodyBones::Head, HumanBodyBones::Chest}) {
    SCOPED_TRACE(HumanBoneName(bone));
    Collider* c = BoneCollider(s, bone);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->GetComponent<HitCheck>(), nullptr);
    const bool stiff = bone == HumanBodyBones::Neck || bone == HumanBodyBones::LeftHand || bone == HumanBodyBones::RightHand;
    EXPECT_EQ(c->GetComponent<Rigidbody>() == nullptr, stiff);
    ASSERT_NE(c->attachedRigidbody(), nullptr);
  }
  EXPECT_EQ(BoneCollider(s, HumanBodyBones::LeftHand)->attachedRigidbody(),
            BoneCollider(s, HumanBodyBones::LeftLowerArm)->GetComponent<Rigidbody>());
  // The head hangs from the chest, past the neck.
  auto* joint = BoneCollider(s, HumanBodyBones::Head)->GetComponent<CharacterJoint>();
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(joint->connectedBody(), BoneCollider(s, HumanBodyBones::Chest)->GetComponent<Rigidbody>());
  EXPECT_EQ(s->GetComponentsInChildren<Rigidbody>(true).size(), 14u);
}

TEST_F(Ragdoll, ABodyRestsOnceSlowWhileAFastOneMovesOn) {
  RagdollRest* slow = Body({0, 0, 0}, 0.1f);
  RagdollRest* fast = Body({5, 0, 0}, 2.0f);
  app.RunFor(0.5f);
  EXPECT_TRUE(Asleep(slow)) << "slower than restSpeed for restTime";
  EXPECT_FALSE(Asleep(fast));
}

TEST_F(Ragdoll, PastTheCapTheLongestSettlingBodyRestsAsSoonAsNoBoneIsFast) {
  // Each rolls faster than restSpeed but under the loose bound: none would rest by itself.
  std::vector<RagdollRest*> bodies;
  for (int i = 0; i < 4; ++i) {
    bodies.push_back(Body({3.0f * static_cast<float>(i), 0, -10}, 0.5f));
    app.Frame();
  }
  app.RunFor(0.5f);
  EXPECT_TRUE(Asleep(bodies[0]));
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(Asleep(bodies[static_cast<size_t>(i)])) << i;
}

}  // namespace
}  // namespace sl::aitest
