// The physics step in a level like the game's: static boxes, rigs of kinematic bone bodies joined
// into ragdolls and moved by animation, and the same rigs gone limp.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace sl;

// One bone of a rig: its parent (index, -1 for the root), local offset and capsule length.
struct BoneDef {
  int parent;
  Vector3 offset;
  float length;
};

// A rough humanoid: hips, spine, chest, neck, head, two arms of three and two legs of three.
const BoneDef kBones[] = {
    {-1, {0, 1.0f, 0}, 0.25f},      {0, {0, 0.15f, 0}, 0.25f},    {1, {0, 0.2f, 0}, 0.3f},
    {2, {0, 0.25f, 0}, 0.1f},       {3, {0, 0.1f, 0}, 0.25f},     {2, {-0.2f, 0.2f, 0}, 0.3f},
    {5, {-0.3f, 0, 0}, 0.25f},      {6, {-0.25f, 0, 0}, 0.1f},    {2, {0.2f, 0.2f, 0}, 0.3f},
    {8, {0.3f, 0, 0}, 0.25f},       {9, {0.25f, 0, 0}, 0.1f},     {0, {-0.1f, -0.1f, 0}, 0.45f},
    {11, {0, -0.45f, 0}, 0.45f},    {12, {0, -0.45f, 0.05f}, 0.2f}, {0, {0.1f, -0.1f, 0}, 0.45f},
    {14, {0, -0.45f, 0}, 0.45f},    {15, {0, -0.45f, 0.05f}, 0.2f},
};
constexpr int kBoneCount = static_cast<int>(sizeof(kBones) / sizeof(kBones[0]));

struct Rig {
  std::vector<Transform*> bones;
  std::vector<Rigidbody*> bodies;
};

Rig MakeRig(const Vector3& at) {
  Rig rig;
  GameObject* root = GameObject::Create("Soldier");
  root->transform()->SetPosition(at);
  for (int i = 0; i < kBoneCount; ++i) {
    const BoneDef& d = kBones[i];
    Transform* parent = d.parent < 0 ? root->transform() : rig.bones[static_cast<size_t>(d.parent)];
    GameObject* go = GameObject::Create("Bone", parent);
    go->SetLayer(12);
    go->transform()->SetLocalPosition(d.offset);
    auto* c = go->AddComponent<CapsuleCollider>();
    c->SetRadius(0.08f);
    c->SetHeight(d.length);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(2.0f);
    rb->SetIsKinematic(true);
    if (d.parent >= 0) go->AddComponent<CharacterJoint>()->SetConnectedBody(rig.bodies[static_cast<size_t>(d.parent)]);
    rig.bones.push_back(go->transform());
    rig.bodies.push_back(rb);
  }
  return rig;
}

struct Level {
  Application app;
  std::vector<Rig> rigs;

  Level(int soldiers, int boxes) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-60.0f, 60.0f), size(1.0f, 6.0f);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    for (int i = 0; i < boxes; ++i) {
      GameObject* go = GameObject::Create("Box");
      float h = size(rng);
      go->transform()->SetPosition({pos(rng), h * 0.5f, pos(rng)});
      go->AddComponent<BoxCollider>()->SetSize({size(rng), h, size(rng)});
    }
    // Soldiers stand on a grid in the open, away from the boxes' field.
    for (int i = 0; i < soldiers; ++i)
      rigs.push_back(MakeRig({-70.0f + 7.0f * static_cast<float>(i % 20), 0, 70.0f + 7.0f * static_cast<float>(i / 20)}));
    app.RunFrames(90);
  }

  // A pose for the animated rigs: every bone sways a little about its parent.
  void Animate(float t) {
    for (size_t r = 0; r < rigs.size(); ++r)
      for (size_t b = 1; b < rigs[r].bones.size(); ++b)
        rigs[r].bones[b]->SetLocalRotation(
            Quaternion::Euler(10.0f * std::sin(t * 3.0f + static_cast<float>(b + r)), 0, 5.0f * std::cos(t * 2.0f + static_cast<float>(b))));
  }

  void GoLimp() {
    for (Rig& rig : rigs)
      for (Rigidbody* rb : rig.bodies) rb->SetIsKinematic(false);
  }
};

// A level where nothing moves: the step should cost next to nothing.
void BM_StepRestingLevel(benchmark::State& state) {
  Level level(0, static_cast<int>(state.range(0)));
  PhysicsWorld& world = PhysicsWorld::Get();
  for (auto _ : state) world.FixedStep(Time::fixedDeltaTime);
  state.counters["colliders"] = world.colliderCount();
}
BENCHMARK(BM_StepRestingLevel)->Arg(120)->Arg(1000);

// Living soldiers: every bone is a kinematic body that the animation moves each step.
void BM_StepAnimatedRigs(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)), 120);
  PhysicsWorld& world = PhysicsWorld::Get();
  float t = 0.0f;
  for (auto _ : state) {
    t += Time::fixedDeltaTime;
    level.Animate(t);
    world.FixedStep(Time::fixedDeltaTime);
  }
  state.counters["bodies"] = world.bodyCount();
}
BENCHMARK(BM_StepAnimatedRigs)->Arg(12)->Arg(100);

// Living soldiers that stand still this step (a pose held between animation samples).
void BM_StepStillRigs(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)), 120);
  PhysicsWorld& world = PhysicsWorld::Get();
  for (auto _ : state) world.FixedStep(Time::fixedDeltaTime);
}
BENCHMARK(BM_StepStillRigs)->Arg(12)->Arg(100);

// Dead soldiers: the rigs went limp `range(1)` steps ago and lie on the ground.
void BM_StepRagdolls(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)), 120);
  level.GoLimp();
  for (int i = 0; i < state.range(1); ++i) level.app.Frame();
  PhysicsWorld& world = PhysicsWorld::Get();
  for (auto _ : state) world.FixedStep(Time::fixedDeltaTime);
  int awake = 0;
  for (const Rig& rig : level.rigs)
    for (Rigidbody* rb : rig.bodies) awake += rb->IsSleeping() ? 0 : 1;
  state.counters["awake"] = awake;
}
BENCHMARK(BM_StepRagdolls)->Args({5, 60})->Args({5, 600});

}  // namespace
