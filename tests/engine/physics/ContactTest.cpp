// Trigger and collision callbacks over frames, and what handlers may do inside them.
#include <gtest/gtest.h>

#include <map>

#include "PhysicsFixture.h"

namespace sl::test {
namespace {

// A kinematic box carried through a static trigger by its transform, one step per frame.
class TriggerPass : public ::testing::Test {
 protected:
  void SetUp() override {
    zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    zoneLog = zone->AddComponent<ContactLog>();
    mover = Box("Mover", {-5, 0, 0}, {0.5f, 0.5f, 0.5f});
    mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
    moverLog = mover->AddComponent<ContactLog>();
  }
  // Moves the mover to x, then runs one frame (one step).
  void StepAt(float x) {
    mover->transform()->SetPosition({x, 0, 0});
    app.Frame();
  }
  Application app{StepPerFrame()};
  GameObject* zone = nullptr;
  GameObject* mover = nullptr;
  ContactLog* zoneLog = nullptr;
  ContactLog* moverLog = nullptr;
};

TEST_F(TriggerPass, EnterStayExitOverFrames) {
  StepAt(-5);
  EXPECT_TRUE(zoneLog->lines.empty());
  StepAt(-1);  // overlapping
  EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"Enter:Mover"}));
  EXPECT_EQ(moverLog->lines, (std::vector<std::string>{"Enter:Zone"}));
  StepAt(0);
  StepAt(0.5f);
  EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"Enter:Mover", "Stay:Mover", "Stay:Mover"}));
  StepAt(4);  // out
  StepAt(5);
  EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"Enter:Mover", "Stay:Mover", "Stay:Mover", "Exit:Mover"}));
  EXPECT_EQ(moverLog->lines, (std::vector<std::string>{"Enter:Zone", "Stay:Zone", "Stay:Zone", "Exit:Zone"}));
  // Back in: a new enter.
  StepAt(0);
  EXPECT_EQ(zoneLog->lines.back(), "Enter:Mover");
}

TEST_F(TriggerPass, AMoverRestingInsideStaysAndARebuiltZoneFindsIt) {
  StepAt(0);
  app.RunFrames(3);  // the mover rests inside
  EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"Enter:Mover", "Stay:Mover", "Stay:Mover", "Stay:Mover"}));
  zone->GetComponent<BoxCollider>()->SetEnabled(false);
  app.Frame();
  zone->GetComponent<BoxCollider>()->SetEnabled(true);
  app.Frame();
  EXPECT_EQ(zoneLog->lines.back(), "Enter:Mover");
  EXPECT_EQ(moverLog->lines.back(), "Enter:Zone");
  StepAt(5);
  EXPECT_EQ(zoneLog->lines.back(), "Exit:Mover");
}

TEST_F(TriggerPass, NoRigidbodyOnEitherSideMeansNoReport) {
  Object::DestroyImmediate(mover->GetComponent<Rigidbody>());
  StepAt(0);
  StepAt(0.2f);
  EXPECT_TRUE(zoneLog->lines.empty());
  EXPECT_TRUE(moverLog->lines.empty());
}

TEST_F(TriggerPass, DisabledTriggerReportsNothingAndReentersWhenEnabled) {
  StepAt(0);
  zone->GetComponent<BoxCollider>()->SetEnabled(false);
  StepAt(0.1f);
  StepAt(0.2f);
  EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"Enter:Mover"}));
  zone->GetComponent<BoxCollider>()->SetEnabled(true);
  StepAt(0.3f);
  EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"Enter:Mover", "Enter:Mover"}));
}

TEST_F(TriggerPass, ReportsComeInTheOrderTheCollidersWereMade) {
  // Made in the order C, A, B; they come in one a frame as B, A, C.
  std::map<std::string, GameObject*> movers;
  for (auto [name, x] : {std::pair{"C", 0.6f}, std::pair{"A", -0.6f}, std::pair{"B", 0.0f}}) {
    GameObject* m = Box(name, {x, 9, 0}, {0.2f, 0.2f, 0.2f});
    m->AddComponent<Rigidbody>()->SetIsKinematic(true);
    movers[name] = m;
  }
  app.Frame();
  for (const char* name : {"B", "A", "C"}) {
    Transform* t = movers[name]->transform();
    t->SetPosition({t->position().x, 0, 0});
    app.Frame();
  }
  zoneLog->lines.clear();
  app.Frame();
  EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"Stay:C", "Stay:A", "Stay:B"}));
  zoneLog->lines.clear();
  for (auto& [name, m] : movers) m->transform()->SetPosition({m->transform()->position().x, 9, 0});
  app.Frame();
  EXPECT_EQ(zoneLog->lines, (std::vector<std::string>{"Exit:C", "Exit:A", "Exit:B"}));
}

// Destroys or deactivates things from inside its callbacks.
class Wrecker : public Component {
  SL_OBJECT(Wrecker, Component)

 public:
  enum class Mode { DestroyOther, DeactivateSelf };
  Mode mode = Mode::DestroyOther;
  void OnTriggerEnter(Collider* other) override {
    if (mode == Mode::DestroyOther) {
      Object::DestroyImmediate(other->gameObject());
    } else {
      gameObject()->SetActive(false);
    }
  }
};
void Wrecker::Reflect(TypeBuilder<Wrecker>&) {}

TEST_F(TriggerPass, HandlerDestroysTheOtherObject) {
  // The zone hears first (it was made first); its wrecker sits before its log.
  Object::DestroyImmediate(zoneLog);
  zone->AddComponent<Wrecker>();
  zoneLog = zone->AddComponent<ContactLog>();
  StepAt(0);
  // The mover is gone: nothing more is reported for it, not even to the zone's second component.
  EXPECT_EQ(GameObject::Find("Mover"), nullptr);
  EXPECT_TRUE(zoneLog->lines.empty());
  app.Frame();
  EXPECT_TRUE(zoneLog->lines.empty());
}

TEST_F(TriggerPass, HandlerDeactivatesItsOwnObject) {
  Object::DestroyImmediate(zoneLog);
  zone->AddComponent<Wrecker>()->mode = Wrecker::Mode::DeactivateSelf;
  zoneLog = zone->AddComponent<ContactLog>();
  StepAt(0);
  EXPECT_FALSE(zone->activeInHierarchy());
  EXPECT_TRUE(zoneLog->lines.empty());
  // The mover still heard its own enter; no exit follows the zone's deactivation.
  EXPECT_EQ(moverLog->lines, (std::vector<std::string>{"Enter:Zone"}));
  StepAt(0.1f);
  EXPECT_EQ(moverLog->lines, (std::vector<std::string>{"Enter:Zone"}));
}

// A ball dropped onto a static floor box.
class Drop : public ::testing::Test {
 protected:
  void SetUp() override {
    floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    floorLog = floor->AddComponent<ContactLog>();
    ball = BallBody("Ball", {0, 2, 0}, 0.5f, true);
    ballLog = ball->gameObject()->AddComponent<ContactLog>();
  }
  Application app{StepPerFrame()};
  GameObject* floor = nullptr;
  Rigidbody* ball = nullptr;
  ContactLog* floorLog = nullptr;
  ContactLog* ballLog = nullptr;
};

TEST_F(Drop, CollisionEnterOnceWithTheContactNormal) {
  app.RunFor(2.0f);
  ASSERT_EQ(ballLog->lines, (std::vector<std::string>{"Collision:Floor"}));
  ASSERT_EQ(floorLog->lines, (std::vector<std::string>{"Collision:Ball"}));
  const Collision& c = ballLog->collisions[0];
  EXPECT_EQ(c.collider, floor->GetComponent<BoxCollider>());
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.transform, floor->transform());
  ASSERT_GE(c.contactCount(), 1);
  // Normals point from the other surface towards the receiver.
  EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 0.01f);
  EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);
  EXPECT_EQ(c.GetContact(0).thisCollider, ball->GetComponent<SphereCollider>());
  // Falling 1.5 units: about 5.4 units per second when they met.
  EXPECT_GT(c.relativeVelocity.y, 4.5f);
  const Collision& f = floorLog->collisions[0];
  EXPECT_EQ(f.rigidbody, ball);
  EXPECT_NEAR(f.GetContact(0).normal.y, -1.0f, 0.01f);
  EXPECT_LT(f.relativeVelocity.y, -4.5f);
  // It rests on the floor.
  EXPECT_NEAR(ball->position().y, 0.5f, 0.05f);
}

TEST_F(Drop, IgnoreCollisionLetsTheBallFallThrough) {
  Physics::IgnoreCollision(ball->GetComponent<Collider>(), floor->GetComponent<Collider>());
  EXPECT_TRUE(Physics::GetIgnoreCollision(floor->GetComponent<Collider>(), ball->GetComponent<Collider>()));
  app.RunFor(1.0f);
  EXPECT_LT(ball->position().y, -1.0f);
  EXPECT_TRUE(ballLog->lines.empty());
  // Ignoring ends: a second ball dropped the same way is stopped again, the first still is not.
  Physics::IgnoreCollision(ball->GetComponent<Collider>(), floor->GetComponent<Collider>(), false);
  Rigidbody* other = BallBody("Other", {3, 2, 0}, 0.5f, true);
  app.RunFor(1.0f);
  EXPECT_NEAR(other->position().y, 0.5f, 0.05f);
  EXPECT_LT(ball->position().y, -3.0f);
}

TEST_F(Drop, IgnoreLayerCollision) {
  ball->gameObject()->SetLayer(9);
  floor->SetLayer(10);
  Physics::IgnoreLayerCollision(9, 10);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 9));
  app.RunFor(1.0f);
  EXPECT_LT(ball->position().y, -1.0f);
}

// Ignores whatever it collides with, the way a bullet treats the shooter.
class PassThrough : public Component {
  SL_OBJECT(PassThrough, Component)

 public:
  int hits = 0;
  void OnCollisionEnter(const Collision& c) override {
    ++hits;
    Physics::IgnoreCollision(GetComponent<Collider>(), c.collider);
  }
};
void PassThrough::Reflect(TypeBuilder<PassThrough>&) {}

TEST(IgnoreCollision, FromTheFirstContactTheBodyFliesOn) {
  Application app{StepPerFrame()};
  Box("Shooter", {0, 0, 5}, {2, 2, 1});
  Box("Wall", {0, 0, 12}, {2, 2, 1});
  Rigidbody* bullet = BallBody("Bullet", {0, 0, 0}, 0.1f);
  auto* pass = bullet->gameObject()->AddComponent<PassThrough>();
  auto* log = bullet->gameObject()->AddComponent<ContactLog>();
  bullet->SetVelocity({0, 0, 40});
  app.RunFor(0.5f);
  EXPECT_EQ(pass->hits, 2);
  EXPECT_EQ(log->lines, (std::vector<std::string>{"Collision:Shooter", "Collision:Wall"}));
  EXPECT_GT(bullet->position().z, 15.0f);
  EXPECT_NEAR(bullet->velocity().z, 40.0f, 0.5f);
}

}  // namespace
}  // namespace sl::test
