// Explosive barrels and cars among soldiers: delays and chains, the mission's counters, one hit
// per soldier, ragdolls thrown within bounds, the ground explosion, the alert, and the wreck.
#include <cmath>

#include "AiFixture.h"
#include "engine/content/ContentDocument.h"
#include "engine/content/Template.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/ai/AlertManagement.h"
#include "game/ai/CarBeng.h"
#include "game/ai/ExplosiveBarrelScript.h"
#include "game/weapon/Blast.h"
#include "game/weapon/GrenadeScript.h"
#include "tests/game/weapon/LevelStandIns.h"

namespace sl::aitest {
namespace {

// These tests set off barrels, cars and a grenade among soldiers and check what follows over the
// next frames. SetOff starts a sequence that ends in a blast, which reaches soldiers, other
// barrels and listeners, while the counters and the level double record the result. The explosives
// are built in code with the templates, colliders and loose parts their scripts expect. Since
// barrels and dead soldiers' scripts disappear during a test, objects are watched through
// ObjectRef and health is read with a null check.
struct Explosives : AiLevel {
  GameManager_Korvid* counters = nullptr;
  game::test::ControllerDouble* level = nullptr;
  std::vector<std::shared_ptr<Template>> templates;
  std::shared_ptr<Template> groundFx, broken;

  void SetUp() override {
    Floor(80.0f);
    BuildNav();
    // At 35 from the origin the player is farther off than the 30 at which the chain test finds a
    // barrel out of reach.
    Player({0, 0, 35});
    Director();
    counters = Counters();
    level = game::test::OnGameController<game::test::ControllerDouble>("Level");
    level->Player = player;
    groundFx = MakeTemplate(R"({"name": "Ground Explosion"})");
    broken = MakeTemplate(R"({"name": "Broken Barrel"})");
  }

  std::shared_ptr<Template> MakeTemplate(const std::string& json) {
    std::string error;
    auto doc = ContentDocument::Parse(json, error);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(doc) << error;
    // The vector's size before the insertion gives each template its own path: test/X0.json, then
    // test/X1.json. The vector also keeps the templates alive for the whole test.
    templates.push_back(std::make_shared<Template>("test/X" + std::to_string(templates.size()) + ".json", doc));
    return templates.back();
  }

  // A standing barrel with its feet at `feet`.
  ExplosiveBarrelScript* Barrel(const Vector3& feet) {
    GameObject* go = GameObject::Create("Barrel");
    go->SetTag("ExplosiveBarrel");
    go->transform()->SetPosition(feet);
    auto* shape = go->AddComponent<CapsuleCollider>();
    shape->SetRadius(0.3f);
    shape->SetHeight(0.9f);
    // Half the height is 0.45, so a centre at 0.46 leaves the bottom 0.01 above the feet and the
    // barrel does not start inside the floor.
    shape->SetCenter({0, 0.46f, 0});
    go->AddComponent<Rigidbody>()->SetMass(40.0f);
    auto* b = go->AddComponent<ExplosiveBarrelScript>();
    b->explosionPrefab = groundFx;
    b->destroyedBarrelPrefab = broken;
    return b;
  }

  // A car: its body is cover, a door and two wheels come loose, its fire waits hidden.
  struct Car {
    CarBeng* car;
    Rigidbody* door;
    std::vector<Rigidbody*> wheels;
    GameObject* fire;
    MeshRenderer* paint;
  };
  // Builds the car around a root object that holds the script, the body collider and the painted
  // renderer, with the door, wheels and fire as its children.
  Car MakeCar(const Vector3& at) {
    GameObject* go = GameObject::Create("Car");
    go->SetTag("CarBeng");
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider>()->SetSize({1.6f, 0.8f, 4.0f});
    go->GetComponent<BoxCollider>()->SetCenter({0, 0.6f, 0});
    Car c{go->AddComponent<CarBeng>(), nullptr, {}, nullptr, go->AddComponent<MeshRenderer>()};
    auto part = [&](const std::string& name, const Vector3& local, const Vector3& size) {
      GameObject* p = GameObject::Create(name, go->transform());
      p->SetTag("CarBeng");
      p->transform()->SetLocalPosition(local);
      p->AddComponent<BoxCollider>()->SetSize(size);
      auto* rb = p->AddComponent<Rigidbody>();
      rb->SetMass(15.0f);
      // Kinematic parts stay fixed to the car until the explosion makes them loose; forces do not
      // move a kinematic body.
      rb->SetIsKinematic(true);
      return rb;
    };
    c.door = part("Door", {1.0f, 0.7f, 0}, {0.1f, 0.6f, 1.0f});
    c.wheels = {part("Wheel FL", {0.95f, 0.35f, 1.3f}, {0.25f, 0.6f, 0.6f}),
                part("Wheel RR", {-0.95f, 0.35f, -1.3f}, {0.25f, 0.6f, 0.6f})};
    c.fire = GameObject::Create("Fire", go->transform());
    c.fire->SetActive(false);
    c.car->CarBody = {c.door};
    c.car->AllWheel = {c.wheels[0], c.wheels[1]};
    // The root carries the MeshRenderer returned as paint, so the change to bengMaterial can be
    // read there.
    c.car->MaterialBody = {go};
    c.car->bengMaterial = Material::Lit(Color(0.1f, 0.1f, 0.1f, 1));
    c.car->Particle = c.fire;
    c.car->direction = {0, 1, 0};
    c.car->CarBodyF = 90.0f;
    c.car->AllWheelF = 60.0f;
    return c;
  }

  // Sets health and totalHealth together, so that a soldier can be made strong enough to survive
  // one blast and show its exact damage.
  StateController* Enemy(const Vector3& feet, float health = 100.0f) {
    StateController* s = Soldier(feet);
    s->gameObject()->SetTag("Enemy");
    s->GetComponent<EnemyHealth>()->health = health;
    s->GetComponent<EnemyHealth>()->totalHealth = health;
    return s;
  }
  static float HealthOf(StateController* s) {
    auto* h = s->GetComponent<EnemyHealth>();
    // The component is gone once a dead soldier's frame has ended; that reads as zero health.
    return h ? h->health : 0.0f;
  }
  static int Count(const std::string& name) {
    int n = 0;
    // The comparison adds 1 for a match. Objects made from a template carry its name, which is how
    // wrecks and ground explosions are counted.
    for (GameObject* go : AllGameObjects()) n += go->name() == name;
    return n;
  }
};

TEST_F(Explosives, AShotBarrelWaitsItsDelayThenLeavesItsWreckAndGroundExplosionAndIsGone) {
  ExplosiveBarrelScript* b = Barrel({0, 0, 0});
  // The barrel destroys its own object, so a plain pointer could not be tested afterwards.
  ObjectRef<GameObject> ref(b->gameObject());
  app.Frame();
  b->SetOff();
  app.Frame();
  EXPECT_TRUE(b->routineStarted);
  EXPECT_GE(b->randomTime, b->minTime);
  EXPECT_LE(b->randomTime, b->maxTime);
  EXPECT_EQ(counters->BarelCount, 1) << "counted when set off";
  EXPECT_EQ(level->barrels, 1) << "one barrel fewer standing";
  // The clock is read after the frame in which the sequence began. The tolerance of 0.02 below
  // covers a little more than one frame at 60 a second.
  const float setOffAt = Time::time, delay = b->randomTime;
  while (ref && Time::time < 1.0f) app.Frame();
  EXPECT_FALSE(ref);
  EXPECT_NEAR(Time::time - setOffAt, delay, 0.02f);
  EXPECT_EQ(Count("Broken Barrel"), 1);
  EXPECT_EQ(Count("Ground Explosion"), 1);
  GameObject* fx = GameObject::Find("Ground Explosion");
  EXPECT_NEAR(fx->transform()->position().y, 0.0f, 1e-3f);
  // The floor's normal points up, so the effect's forward axis must have a y of 1.
  EXPECT_NEAR(fx->transform()->forward().y, 1.0f, 1e-4f) << "facing along the ground's normal";
}

TEST_F(Explosives, ChainedBarrelsEachCountOnce) {
  ExplosiveBarrelScript* first = Barrel({0, 0, 0});
  // The second barrel is 8 away and inside the first one's radius; the third, at 30, has to
  // survive.
  ExplosiveBarrelScript* second = Barrel({8, 0, 0});
  ExplosiveBarrelScript* far = Barrel({30, 0, 0});
  ObjectRef<GameObject> a(first->gameObject()), b(second->gameObject()), c(far->gameObject());
  app.Frame();
  first->SetOff();
  app.Frame();
  // A repeated SetOff must not start a second sequence: BarelCount ends at 2 for two barrels, not
  // 3.
  first->SetOff();  // again while its sequence runs
  // A negative time means the barrel is still there; the first frame that finds it gone replaces
  // it.
  float firstGone = -1.0f, secondGone = -1.0f;
  while ((a || b) && Time::time < 2.0f) {
    app.Frame();
    if (!a && firstGone < 0.0f) firstGone = Time::time;
    if (!b && secondGone < 0.0f) secondGone = Time::time;
  }
  ASSERT_FALSE(a);
  ASSERT_FALSE(b) << "the neighbour within the radius goes off too";
  EXPECT_GE(secondGone - firstGone, 0.04f) << "after its own delay";
  EXPECT_TRUE(c) << "beyond the radius";
  EXPECT_EQ(counters->BarelCount, 2);
  EXPECT_EQ(level->barrels, 2);
  EXPECT_EQ(Count("Ground Explosion"), 2);
}

TEST_F(Explosives, ABarrelShotBesideTwoSoldiersKillsBothAsBodyKills) {
  StateController* s1 = Enemy({2, 0, 0});
  StateController* s2 = Enemy({-1.5f, 0, 2});
  ExplosiveBarrelScript* b = Barrel({0, 0, 0});
  app.Frame();
  b->SetOff();
  app.RunFor(0.5f);
  // Accepts both states of a dead soldier: the component already removed, or still there and
  // marked dead. The null check has to come first.
  EXPECT_TRUE(s1->GetComponent<EnemyHealth>() == nullptr || s1->GetComponent<EnemyHealth>()->dead);
  EXPECT_TRUE(s2->GetComponent<EnemyHealth>() == nullptr || s2->GetComponent<EnemyHealth>()->dead);
  EXPECT_EQ(counters->KillCount, 2);
  EXPECT_EQ(counters->HeadshootCount, 0) << "a blast is never a head shot";
  EXPECT_EQ(counters->BarelCount, 1);
}

TEST_F(Explosives, ThrownRagdollsStayWithinWhatThePhysicsTakes) {
  std::vector<StateController*> soldiers;
  // Places a two by two group at x of -0.75 and 0.75 and z of 0.8 and 2.3, close to the barrel at
  // the origin.
  for (int i = 0; i < 4; ++i)
    soldiers.push_back(Enemy({static_cast<float>(i % 2) * 1.5f - 0.75f, 0, static_cast<float>(i / 2) * 1.5f + 0.8f}));
  ExplosiveBarrelScript* b = Barrel({0, 0, 0});
  // This one is about 1.8 from the first barrel, so it goes off in the chain after its own delay.
  Barrel({1.5f, 0, -1.0f});  // a second blast a moment later on the same bodies
  app.Frame();
  b->SetOff();
  std::vector<Rigidbody*> bones;
  // No frame has run since SetOff, so the soldiers' scripts still exist. Their rigid bodies
  // outlive the scripts, which keeps these pointers usable through the loop.
  for (StateController* s : soldiers)
    for (Rigidbody* rb : s->GetComponentsInChildren<Rigidbody>(true)) bones.push_back(rb);
  ASSERT_FALSE(bones.empty());
  float fastest = 0.0f;
  bool thrown = false;
  for (int i = 0; i < 240; ++i) {
    app.Frame();
    for (Rigidbody* rb : bones) {
      fastest = std::max(fastest, rb->velocity().magnitude());
      thrown = thrown || rb->velocity().magnitude() > 3.0f;
    }
  }
  EXPECT_TRUE(thrown) << "the dead are thrown";
  // The bound lies above the cap for one push because two blasts reach the same bodies.
  EXPECT_LT(fastest, 3 * Blast::kMaxPushSpeed);
  for (Rigidbody* rb : bones) {
    Vector3 p = rb->position();
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_LT(Vector3::Distance(p, Vector3::zero), 40.0f);
    EXPECT_GT(p.y, -1.0f) << "not through the floor";
  }
}

TEST_F(Explosives, ABlastWithNoEnemyInRangeStillBringsTheSoldiersWhoHearItToLook) {
  auto* alerts = level->gameObject()->AddComponent<AlertManagement>();
  alerts->alertRadius = 5.0f;
  // The first hearer is about 16 from the barrel: inside this radius but outside the alertRadius
  // of 5, so a hearing distance taken from shots would miss it.
  alerts->blastRadius = 20.0f;
  // Hearers on the soldiers' layer: one within earshot of the barrel, beyond its blast; one
  // near the player but far from the barrel. Shots are heard only 5 off here.
  auto* nearBlast = Cover({16, 1, 0}, {0.5f, 0.5f, 0.5f}, kSoldierLayer)->AddComponent<AlertProbe>();
  // This hearer is 3 from the player and about 33 from the barrel. It would hear an alert sent out
  // from the player's position, so its silence shows that the blast is the source.
  auto* nearPlayer = Cover({2, 1, 33}, {0.5f, 0.5f, 0.5f}, kSoldierLayer)->AddComponent<AlertProbe>();
  ExplosiveBarrelScript* b = Barrel({0, 0, 0});
  app.Frame();
  b->SetOff();
  app.RunFor(1.5f);
  ASSERT_EQ(nearBlast->heard.size(), 1u);
  EXPECT_LT(Vector3::Distance(nearBlast->heard[0], Vector3::zero), 0.1f) << "they come to look where it went off";
  EXPECT_TRUE(nearPlayer->heard.empty()) << "too far from the blast to hear it";
}

TEST_F(Explosives, ABarrelOnALedgeWithNothingWithinReachBelowLeavesNoGroundExplosion) {
  GameObject* ledge = GameObject::Create("Ledge");
  ledge->transform()->SetPosition({0, 59.5f, 0});
  ledge->AddComponent<BoxCollider>()->SetSize({0.2f, 1, 0.2f});
  ExplosiveBarrelScript* b = Barrel({0, 60.02f, 0});
  // Kinematic, so the barrel cannot slide off the narrow ledge. The ledge's top is at 59.5 + 0.5 =
  // 60, just under the barrel's feet.
  b->GetComponent<Rigidbody>()->SetIsKinematic(true);
  ObjectRef<GameObject> ref(b->gameObject());
  app.Frame();
  b->SetOff();
  for (int i = 0; i < 60 && ref; ++i) app.Frame();
  ASSERT_FALSE(ref);
  EXPECT_EQ(Count("Ground Explosion"), 1) << "the ledge itself is below the barrel";
  // The first effect is removed so that the second count starts from zero.
  Object::DestroyImmediate(GameObject::Find("Ground Explosion"));
  Object::DestroyImmediate(ledge);
  ExplosiveBarrelScript* high = Barrel({10, 60.0f, 0});
  high->GetComponent<Rigidbody>()->SetIsKinematic(true);
  ObjectRef<GameObject> highRef(high->gameObject());
  app.Frame();
  high->SetOff();
  for (int i = 0; i < 60 && highRef; ++i) app.Frame();
  ASSERT_FALSE(highRef);
  EXPECT_EQ(Count("Ground Explosion"), 0) << "the floor is 60 below";
  // The wreck does not depend on ground being found: both barrels left one.
  EXPECT_EQ(Count("Broken Barrel"), 2);
}

TEST_F(Explosives, ACarTurnsIntoABurningWreckAndGoesOffOnce) {
  Car c = MakeCar({0, 0, 0});
  StateController* s = Enemy({3, 0, 0});
  ObjectRef<GameObject> car(c.car->gameObject());
  app.Frame();
  c.car->SetOff();
  app.Frame();
  // One frame after the first call the script is still enabled, so its own guard has to reject the
  // repeat. The third call further down comes when the sequence is over.
  c.car->SetOff();  // a second bullet before it has switched itself off
  app.Frame();
  for (Rigidbody* w : c.wheels) EXPECT_FALSE(w->isKinematic());
  EXPECT_FALSE(c.door->isKinematic());
  app.RunFor(0.3f);
  c.car->SetOff();
  app.RunFor(0.3f);
  EXPECT_EQ(counters->CarCount, 1);
  EXPECT_TRUE(car) << "the wreck stays";
  // The script switches itself off but its object remains as the wreck, unlike a barrel, which is
  // destroyed.
  EXPECT_FALSE(c.car->enabled());
  EXPECT_TRUE(c.fire->activeSelf());
  EXPECT_EQ(c.paint->sharedMaterialPtr(), c.car->bengMaterial);
  // The door started at 0.7 and the wheels at 0.35, so both limits lie 0.1 above the start. A part
  // that was still kinematic when pushed would not have risen.
  EXPECT_GT(c.door->position().y, 0.8f) << "the door was thrown up";
  EXPECT_GT(c.wheels[0]->position().y, 0.45f) << "the wheels were thrown too: they were loose first";
  EXPECT_TRUE(s->GetComponent<EnemyHealth>() == nullptr || s->GetComponent<EnemyHealth>()->dead);
  EXPECT_EQ(counters->KillCount, 1);
}

// Each kind of explosion hits a soldier once, whatever number of its zones are in range.
struct OnceCase {
  const char* name;
  float expectedHealthLeft;  // of 250
};

// Joins the explosives fixture with a parameter, so the one test body runs once per kind of
// explosion.
class OneHitEach : public Explosives, public ::testing::WithParamInterface<OnceCase> {};

TEST_P(OneHitEach, ASoldierInTheBlastTakesOneHit) {
  // Copied into a std::string so that the comparisons below look at the characters and not at
  // pointers.
  std::string kind = GetParam().name;
  StateController* s = Enemy({2.5f, 0, 0}, 250.0f);
  app.Frame();
  if (kind == "Barrel") {
    Barrel({0, 0, 0})->SetOff();
  } else if (kind == "Car") {
    MakeCar({0, 0, -1.5f}).car->SetOff();
  } else {
    GameObject* g = GameObject::Create("Grenade");
    g->transform()->SetPosition({0, 0.1f, 0});
    g->AddComponent<CapsuleCollider>()->SetRadius(0.08f);
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    auto* grenade = g->AddComponent<GrenadeScript>();
    // With no throw force and no gravity, the grenade moves by the velocity set below.
    grenade->throwForce = 0.0f;
    grenade->grenadeTimer = 0.1f;
    // The block's near face is at z = 0.2 and the grenade's surface at 0.08. At speed 3 the gap of
    // 0.12 closes in about 0.04 seconds, before the timer of 0.1 runs out.
    Cover({0, 0.1f, 0.3f}, {1, 1, 0.2f}, 0);  // something to strike
    rb->SetVelocity({0, 0, 3});
  }
  app.RunFor(1.0f);
  // One blast takes 100 of the 250. A second hit through another zone would leave 50, and a third
  // would kill and read as 0.
  EXPECT_FLOAT_EQ(HealthOf(s), GetParam().expectedHealthLeft);
  EXPECT_EQ(counters->HeadshootCount, 0);
}

// The last argument names each run after its kind; gtest requires these names to be unique and
// without spaces.
INSTANTIATE_TEST_SUITE_P(Kinds, OneHitEach,
                         ::testing::Values(OnceCase{"Barrel", 150.0f}, OnceCase{"Car", 150.0f}, OnceCase{"Grenade", 150.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sl::aitest
