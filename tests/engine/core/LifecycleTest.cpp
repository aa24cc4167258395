/*
 * Checks which callbacks run, and in what order, as objects are created, switched on and off,
 * copied and destroyed, and then how objects are looked up and reparented. The tests advance an
 * Application by hand while Recorder components append "label:callback" lines to the fixture's log
 * through a static pointer. Take returns the lines so far and empties the log, so calling it
 * before the step under test drops the lines that setup produced.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"

using namespace sl;
using test::Recorder;

namespace {

// The destructor body runs before the members are destroyed, so the pointer is already null when
// app is torn down, and callbacks fired by then are not recorded.
struct Lifecycle : ::testing::Test {
  std::vector<std::string> log;
  Application app;
  Lifecycle() { Recorder::log = &log; }
  ~Lifecycle() override { Recorder::log = nullptr; }
  std::vector<std::string> Take() { return std::exchange(log, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(Lifecycle, FrameRunsCallbacksInOrder) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (Lines{"R:Awake", "R:OnEnable"}));
  // 1/60 s frames with 0.02 s fixed steps: the first frame has no fixed step yet.
  app.Frame();
  EXPECT_EQ(Take(), (Lines{"R:Start", "R:Update", "R:LateUpdate"}));
  // Two frames make 2/60 = 0.033 s, which is past the 0.02 s step, so one FixedUpdate runs, ahead
  // of Update.
  app.Frame();
  EXPECT_EQ(Take(), (Lines{"R:FixedUpdate", "R:Update", "R:LateUpdate"}));
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdateOnly) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  r->SetEnabled(false);
  app.RunFrames(3);
  // Had Start run during the three disabled frames, its line would be dropped here and the count
  // below would be 0.
  Take();
  r->SetEnabled(true);
  app.Frame();
  app.Frame();
  Lines l = Take();
  EXPECT_EQ(std::count(l.begin(), l.end(), "R:Start"), 1);
  auto start = std::find(l.begin(), l.end(), "R:Start");
  auto update = std::find(l.begin(), l.end(), "R:Update");
  EXPECT_LT(start - l.begin(), update - l.begin());
}

// The action gets both the object and its component, because either can be switched off; expect
// lists only the lines that the action itself causes.
struct Transition {
  const char* name;
  std::function<void(GameObject*, Recorder*)> act;
  Lines expect;
};

TEST_F(Lifecycle, TransitionsTable) {
  // A callback is due only when the combined state of enabled and active changes. In the last case
  // the component is already off when its object is deactivated, so there is no second OnDisable.
  const std::vector<Transition> cases = {
      {"disable", [](GameObject*, Recorder* r) { r->SetEnabled(false); }, {"R:OnDisable"}},
      {"disable twice", [](GameObject*, Recorder* r) { r->SetEnabled(false); r->SetEnabled(false); }, {"R:OnDisable"}},
      {"deactivate", [](GameObject* g, Recorder*) { g->SetActive(false); }, {"R:OnDisable"}},
      {"deactivate and reactivate", [](GameObject* g, Recorder*) { g->SetActive(false); g->SetActive(true); },
       {"R:OnDisable", "R:OnEnable"}},
      {"disabled then deactivated", [](GameObject* g, Recorder* r) { r->SetEnabled(false); g->SetActive(false); },
       {"R:OnDisable"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create(c.name);
    auto* r = go->AddComponent<Recorder>();
    // The frame gets Start out of the way. No frame runs between the action and the check, so
    // OnDisable and OnEnable must come from within the calls themselves.
    app.Frame();
    Take();
    c.act(go, r);
    EXPECT_EQ(Take(), c.expect);
  }
}

TEST_F(Lifecycle, AwakeWaitsForFirstActivation) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", parent->transform());
  child->AddComponent<Recorder>();
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own active flag was never touched, so activating the parent is enough to wake it.
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"R:Awake", "R:OnEnable"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrameAndHandlesReadAbsent) {
  GameObject* go = GameObject::Create("A");
  GameObject* child = GameObject::Create("B", go->transform());
  auto* r = go->AddComponent<Recorder>();
  // Handles to the object, its child and its component must all read as absent once the root is
  // destroyed. Raw pointers could not be tested for this.
  ObjectRef<GameObject> ref = go;
  ObjectRef<GameObject> childRef = child;
  ObjectRef<Recorder> comp = r;
  app.Frame();
  Take();
  Object::Destroy(go);
  EXPECT_TRUE(ref);  // still there until the frame ends
  EXPECT_EQ(GameObject::Find("A"), go);
  app.Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(comp);
  EXPECT_EQ(GameObject::Find("A"), nullptr);
  Lines l = Take();
  // The object may still be updated in the frame that ends it, so only the last two lines are
  // fixed. The size check keeps l.size() - 2 from wrapping below zero.
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[l.size() - 2], "R:OnDisable");
  EXPECT_EQ(l.back(), "R:OnDestroy");
}

TEST_F(Lifecycle, DelayedDestroyWaitsForScaledTime) {
  GameObject* go = GameObject::Create("A");
  ObjectRef<GameObject> ref = go;
  Object::Destroy(go, 0.5f);
  // The checks fall at 0.4 s and 0.6 s, six frames either side of the 0.5 s delay, so rounding of
  // the frame time cannot decide the result.
  app.RunFor(0.4f);
  EXPECT_TRUE(ref);
  app.RunFor(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  Object::Destroy(r);
  app.Frame();
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(GameObject::Find("A"), nullptr);
}

TEST_F(Lifecycle, InstantiateCopiesFieldsRemapsInnerReferencesAndAwakensBeforeReturning) {
  GameObject* outside = GameObject::Create("Outside");
  GameObject* root = GameObject::Create("Root");
  root->transform()->SetPosition({1, 2, 3});
  GameObject* inner = GameObject::Create("Inner", root->transform());
  auto* r = root->AddComponent<Recorder>();
  r->label = "orig";
  r->value = 7;
  // This reference points inside the copied hierarchy, so the copy must refer to its own Inner.
  // The one to outside, set below, must stay as it is.
  r->other = inner;
  auto* r2 = inner->AddComponent<Recorder>();
  r2->label = "inner";
  r2->other = outside;
  Take();

  GameObject* copy = Object::Instantiate(root);
  EXPECT_EQ(copy->name(), "Root(Clone)");
  // The labels show that fields were copied before Awake ran, as the lines would otherwise begin
  // with the default "R". The root is woken completely before its child.
  EXPECT_EQ(Take(), (Lines{"orig:Awake", "orig:OnEnable", "inner:Awake", "inner:OnEnable"}));
  auto* c = copy->GetComponent<Recorder>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->value, 7);
  EXPECT_EQ(c->other.get(), copy->transform()->Find("Inner")->gameObject());
  EXPECT_EQ(copy->transform()->Find("Inner")->gameObject()->GetComponent<Recorder>()->other.get(), outside);
  EXPECT_TRUE(copy->transform()->position() == Vector3(1, 2, 3));
}

TEST_F(Lifecycle, FindByNameTagAndType) {
  GameObject* a = GameObject::Create("Enemy 1");
  a->SetTag("Enemy");
  GameObject* b = GameObject::Create("Enemy 2");
  b->SetTag("Enemy");
  b->AddComponent<Recorder>();
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetTag("Enemy");
  hidden->SetActive(false);
  // Three objects carry the tag, but the inactive one is left out.
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 2u);
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>(), b->GetComponent<Recorder>());
  GameObject* child = GameObject::Create("Child", a->transform());
  EXPECT_EQ(GameObject::Find("Enemy 1/Child"), child);
}

TEST_F(Lifecycle, TransformHierarchyKeepsWorldPoseOnReparent) {
  GameObject* p = GameObject::Create("P");
  p->transform()->SetPosition({10, 0, 0});
  p->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  GameObject* c = GameObject::Create("C");
  c->transform()->SetPosition({10, 0, 5});
  // The true argument keeps the world pose, so the local position is worked out again from the new
  // parent.
  c->transform()->SetParent(p->transform(), true);
  EXPECT_TRUE(c->transform()->position() == Vector3(10, 0, 5));
  // Local +Z of the parent points at world +X after a 90 degree turn.
  EXPECT_TRUE(c->transform()->localPosition() == Vector3(-5, 0, 0));
  // The parent moves 10 back along X and the child goes with it, from (10, 0, 5) to (0, 0, 5).
  p->transform()->SetPosition({0, 0, 0});
  EXPECT_TRUE(c->transform()->position() == Vector3(0, 0, 5));
}

}  // namespace
