// One explosion's reach: a hit per character (never a head shot), pushes that the solver takes,
// props and tanks set off, the alert, and the ground under an explosion.
#include <cmath>

#include "LevelStandIns.h"
#include "WeaponFixture.h"
#include "game/weapon/Blast.h"
#include "game/weapon/Explosive.h"
#include "game/weapon/GasTankScript.h"
#include "game/weapon/TargetScript.h"

namespace sl::game::test {

// An explosive prop that counts how often it is set off.
class CountingProp : public Component, public Explosive {
  SL_OBJECT(CountingProp, Component)
 public:
  // A count rather than a flag, so a test can tell a prop set off twice from one set off once.
  int setOff = 0;
  void SetOff() override { ++setOff; }
};
inline void CountingProp::Reflect(TypeBuilder<CountingProp>&) {}

namespace {

class BlastTest : public WeaponTest {
 protected:
  // The player is put 60 units back and 10 up, beyond the widest blast used here (radius 12.5), so
  // it takes no part in any of them.
  BlastTest() {
    GameObject* gc = GameObject::Create("GameController");
    gc->SetTag("GameController");
    ear = gc->AddComponent<Ear>();
    player = GameObject::Create("Player");
    player->transform()->SetPosition(Vector3(0, 10, -60));
    gc->AddComponent<ControllerDouble>()->Player = player;
  }

  // A character whose health sits on its root, tagged `tag`, with one zone per named part at
  // offsets from `at` (a part named "Head" is its head).
  struct Character {
    DamageLog* log;
    std::vector<Collider*> zones;
  };
  // The health sits on the root and each zone's HitCheck points back to it, so hits on different
  // zones land in one log and can be counted per character. Only the root is given the tag; the
  // parts get none here.
  Character MakeCharacter(const std::string& name, const Vector3& at, const std::string& tag,
                          const std::vector<std::pair<std::string, Vector3>>& parts) {
    GameObject* root = GameObject::Create(name);
    root->SetTag(tag);
    root->transform()->SetPosition(at);
    Character c{root->AddComponent<DamageLog>(), {}};
    for (const auto& [part, offset] : parts) {
      GameObject* go = GameObject::Create(part, root->transform());
      // World position: the root already stands at `at` and is not turned, so the offset is also
      // the part's local position.
      go->transform()->SetPosition(at + offset);
      c.zones.push_back(go->AddComponent<BoxCollider>());
      // A zone reaches 0.15 to each side of its centre. The expected hit locations depend on this
      // size.
      go->GetComponent<BoxCollider>()->SetSize(Vector3(0.3f, 0.3f, 0.3f));
      go->AddComponent<HitCheck>()->healthManager = c.log;
    }
    return c;
  }

  // A free body: a box with a rigidbody, without gravity so that only the push moves it.
  Rigidbody* Body(const std::string& name, const Vector3& at, float mass, const std::string& tag = "Untagged") {
    // Wall brings the collider, so adding a Rigidbody is all it takes to make the box movable.
    GameObject* go = Wall(name, at, tag, Vector3(0.5f, 0.5f, 0.5f));
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    rb->SetUseGravity(false);
    return rb;
  }

  // The push forces and the set-off switches keep Blast's own defaults; a test that depends on one
  // sets it on the returned value before Explode.
  Blast At(const Vector3& centre, float radius = 10.0f) {
    Blast b;
    b.centre = centre;
    b.radius = radius;
    b.damage = 100.0f;
    return b;
  }

  Ear* ear = nullptr;
  GameObject* player = nullptr;
};

TEST_F(BlastTest, EachCharacterCaughtTakesOneHitWithoutABodyPartFromTheCentreOutwards) {
  // Three zones of one soldier in range, the head nearest the centre.
  Character soldier = MakeCharacter("Soldier", Vector3(3, 0, 0), "Enemy",
                                    {{"Head", Vector3(-1, 0, 0)}, {"Chest", Vector3(0, 0, 0)}, {"Hips", Vector3(1, 0, 0)}});
  app->Frame();
  Blast::Outcome out = At(Vector3::zero).Explode();
  // All three zones lie within the radius, so a hit per collider would log three. The assert also
  // guards the read of hits[0] below.
  ASSERT_EQ(soldier.log->hits.size(), 1u);
  const DamageLog::Hit& hit = soldier.log->hits[0];
  EXPECT_EQ(hit.bodyPart, nullptr) << "no part, so never the head";
  EXPECT_FLOAT_EQ(hit.damage, 100.0f);
  EXPECT_EQ(hit.origin, nullptr);
  EXPECT_NEAR(hit.direction.x, 1.0f, 1e-4f) << "from the centre towards the character";
  // The head's centre is at x = 3 - 1 = 2 and its box reaches 0.15 towards the blast, so the near
  // face is at 1.85.
  EXPECT_NEAR(hit.location.x, 1.85f, 1e-3f) << "where the blast meets its nearest zone";
  EXPECT_EQ(out.hit.size(), 1u);
}

TEST_F(BlastTest, ThreeZonesOfThreeCharactersTakeThreeHits) {
  std::vector<Character> three;
  // They stand at x = -2, 0 and 2 with z = 4, at most about 4.5 from the centre. The last one
  // carries the other enemy tag, which has to count just the same.
  for (int i = 0; i < 3; ++i)
    three.push_back(MakeCharacter("Soldier " + std::to_string(i), Vector3(static_cast<float>(i) * 2 - 2, 0, 4),
                                  i == 2 ? "UfoEnemy" : "Enemy", {{"Chest", Vector3::zero}}));
  app->Frame();
  Blast::Outcome out = At(Vector3::zero).Explode();
  for (const Character& c : three) EXPECT_EQ(c.log->hits.size(), 1u);
  EXPECT_EQ(out.hit.size(), 3u);
}

// Each of the two has half of what is needed: the bystander has a zone but no enemy tag, the bare
// enemy has the tag but no HitCheck leading to a health.
TEST_F(BlastTest, OnlyEnemiesWithAHitZoneAreHurt) {
  Character bystander = MakeCharacter("Bystander", Vector3(2, 0, 0), "Untagged", {{"Chest", Vector3::zero}});
  Wall("Bare Enemy", Vector3(-2, 0, 0), "Enemy", Vector3(0.5f, 0.5f, 0.5f));
  app->Frame();
  Blast::Outcome out = At(Vector3::zero).Explode();
  EXPECT_TRUE(bystander.log->hits.empty()) << "not an enemy";
  EXPECT_TRUE(out.hit.empty()) << "an enemy collider without a zone has nobody to hurt";
}

TEST_F(BlastTest, BonesTaggedByTheirCharacterOnlyCountAsEnemiesThroughTheirHealth) {
  // The zone's own object is untagged; its character's root is the enemy.
  Character soldier = MakeCharacter("Soldier", Vector3(2, 0, 0), "Enemy", {{"Arm", Vector3::zero}});
  soldier.zones[0]->gameObject()->SetTag("Untagged");
  // The collider's own tag says nothing here, so the answer has to come through its HitCheck and
  // the tag of the object that holds the health.
  EXPECT_TRUE(Blast::IsEnemy(soldier.zones[0]));
  Character friendly = MakeCharacter("Friend", Vector3(-2, 0, 0), "Untagged", {{"Arm", Vector3::zero}});
  friendly.zones[0]->gameObject()->SetTag("Enemy");
  EXPECT_TRUE(Blast::IsEnemy(friendly.zones[0])) << "a collider tagged as an enemy is one";
  // The crate has neither an enemy tag nor a zone, so both ways of being an enemy fail.
  EXPECT_FALSE(Blast::IsEnemy(Wall("Crate", Vector3(0, 0, 5))->GetComponent<Collider>()));
}

// One row of the push table. `tag` decides the kind of the body, the three forces are copied into
// the blast, and `pushed` is whether that kind should react to them.
struct PushCase {
  const char* name;
  const char* tag;
  float bodyForce, enemyForce, barrelForce;
  bool pushed;
};

// Each row sets a single force, so a body that moves can only have been moved by that one. The two
// rows that expect no push pair a force with a body of another kind.
const PushCase kPushes[] = {
    {"EveryBody", "Untagged", 400, 0, 0, true},
    {"OnlyEnemiesAndTheBodyIsNot", "Untagged", 0, 400, 0, false},
    {"AnEnemyBody", "Enemy", 0, 400, 0, true},
    {"OnlyBarrelsAndTheBodyIsNot", "Enemy", 0, 0, 400, false},
    {"ABarrelBody", "ExplosiveBarrel", 0, 0, 400, true},
};

class PushTable : public BlastTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushTable, BodiesArePushedAwayByTheForcesOfTheirKind) {
  const PushCase& c = GetParam();
  // The body is 5 units from the centre of a blast of radius 10, which is where the falloff leaves
  // half the force.
  Rigidbody* rb = Body("Body", Vector3(0, 0, 5), 1.0f, c.tag);
  app->Frame();
  Blast b = At(Vector3::zero);
  b.bodyForce = c.bodyForce;
  b.enemyForce = c.enemyForce;
  b.barrelForce = c.barrelForce;
  EXPECT_EQ(b.Explode().bodiesPushed, c.pushed ? 1 : 0);
  // 0.05 s holds at least two physics steps of 0.02 s, so the push has reached the velocity by the
  // time it is read.
  app->RunFor(0.05f);
  if (c.pushed) {
    // 400 over a 0.02 s step on 1 kg, half of it left at half the radius: 4 units a second.
    EXPECT_NEAR(rb->velocity().z, 4.0f, 0.2f);
    // The body lies straight along z from the centre, so a sideways part would mean the push has
    // the wrong direction.
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-3f);
  } else {
    EXPECT_LT(rb->velocity().magnitude(), 1e-4f);
  }
}

// The row's name becomes part of the test's name. GoogleTest accepts only letters, digits and
// underscores there, so a new row's name must have no spaces.
INSTANTIATE_TEST_SUITE_P(Kinds, PushTable, ::testing::ValuesIn(kPushes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlastTest, CollidersWithoutABodyTakeDamageButNoPushAndKinematicBodiesStay) {
  Character soldier = MakeCharacter("Soldier", Vector3(0, 0, 3), "Enemy", {{"Chest", Vector3::zero}});
  Rigidbody* posed = Body("Posed Bone", Vector3(0, 0, -3), 1.0f, "Enemy");
  posed->SetIsKinematic(true);
  Rigidbody* multi = Body("Two Colliders", Vector3(3, 0, 0), 1.0f);
  // The child has a collider but no Rigidbody of its own, so it belongs to the parent's body and
  // the blast meets that body twice.
  GameObject* second = GameObject::Create("Second", multi->transform());
  second->transform()->SetLocalPosition(Vector3(0, 1, 0));
  second->AddComponent<BoxCollider>()->SetSize(Vector3(0.3f, 0.3f, 0.3f));
  app->Frame();
  Blast b = At(Vector3::zero);
  b.bodyForce = 400.0f;
  b.enemyForce = 400.0f;
  Blast::Outcome out = b.Explode();
  EXPECT_EQ(soldier.log->hits.size(), 1u);
  // The soldier has no Rigidbody and the posed bone is kinematic, which leaves the body with two
  // colliders as the only one counted.
  EXPECT_EQ(out.bodiesPushed, 1) << "one push for a body, whatever number of colliders move with it";
  app->RunFor(0.05f);
  EXPECT_LT(posed->velocity().magnitude(), 1e-4f);
  // The body is 3 of 10 units out, so 0.7 of the push is left: 400 * 0.02 s / 1 kg * 0.7 = 5.6. A
  // push for each collider would overshoot this.
  EXPECT_NEAR(multi->velocity().magnitude(), 5.6f, 0.3f);
}

TEST_F(BlastTest, NoPushFlingsABodyFasterThanTheSolverTakes) {
  // A barrel's force on light bodies at the very centre: unchecked it would be thousands of
  // units a second.
  std::vector<Rigidbody*> bodies;
  // Two rows of three, x from -1 to 1 and z at 0 and 1, with enemies and barrels in turn. Without
  // a limit and before any falloff, a barrel would leave at 200000 * 0.02 / 0.5 = 8000 units a
  // second.
  for (int i = 0; i < 6; ++i) {
    bodies.push_back(Body("Light " + std::to_string(i), Vector3(static_cast<float>(i % 3) - 1, 0.5f, static_cast<float>(i / 3)),
                          0.5f, i % 2 ? "ExplosiveBarrel" : "Enemy"));
    // Body switches gravity off. It is needed again here because the bodies must come back down to
    // the ground within the test.
    bodies.back()->SetUseGravity(true);
  }
  Wall("Ground", Vector3(0, -0.5f, 0), "Dirt", Vector3(40, 1, 40));
  app->Frame();
  Blast b = At(Vector3::zero, 12.5f);
  b.bodyForce = 1750.0f;
  b.bodyUpwards = 3.0f;
  b.enemyForce = 40000.0f;
  b.barrelForce = 200000.0f;
  // Blasts in a row never make a body faster than the cap.
  for (int blast = 0; blast < 3; ++blast) {
    // The bodies are still moving from the blast before, so the limit has to hold for the speed
    // they end up with, not for each push by itself.
    b.Explode();
    app->Frame();
    for (Rigidbody* rb : bodies) EXPECT_LE(rb->velocity().magnitude(), Blast::kMaxPushSpeed + 0.5f);
  }
  app->RunFor(3.0f);
  for (Rigidbody* rb : bodies) {
    Vector3 p = rb->position();
    // A solver that blows up leaves infinities or NaN. The assert stops at the first such body and
    // names it.
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << rb->gameObject()->name();
    EXPECT_LT(p.magnitude(), 60.0f) << rb->gameObject()->name();
    EXPECT_LE(rb->velocity().magnitude(), Blast::kMaxPushSpeed + 6.0f) << "at most falling back";
  }
}

TEST_F(BlastTest, LimitedImpulseLeavesNoBodyFasterThanTheCapAndKinematicBodiesAlone) {
  Rigidbody* rb = Body("Body", Vector3(0, 0, 0), 2.0f);
  Rigidbody* slow = Body("Slow", Vector3(0, 0, 5), 2.0f);
  Rigidbody* posed = Body("Posed", Vector3(5, 0, 0), 2.0f);
  posed->SetIsKinematic(true);
  app->Frame();
  // Unlimited, this impulse would give 1000000 / 2 kg = 500000 units a second.
  Blast::LimitedImpulse(rb, Vector3(0, 1e6f, 0));
  Blast::LimitedImpulse(slow, Vector3(0, 0, 2.0f));
  Blast::LimitedImpulse(posed, Vector3(0, 1e6f, 0));
  app->RunFor(0.05f);
  EXPECT_NEAR(rb->velocity().y, Blast::kMaxPushSpeed, 0.05f);
  // 2 / 2 kg = 1 unit a second, far below the cap, so nothing is cut off.
  EXPECT_NEAR(slow->velocity().z, 1.0f, 0.01f) << "a small impulse passes whole";
  EXPECT_LT(posed->velocity().magnitude(), 1e-4f);
  // The body already moves up at the cap. Limiting only the new impulse would leave it about 1.4
  // times too fast; limiting the resulting velocity keeps the speed and turns it almost wholly
  // towards x.
  Blast::LimitedImpulse(rb, Vector3(1e6f, 0, 0));
  app->RunFor(0.05f);
  EXPECT_NEAR(rb->velocity().magnitude(), Blast::kMaxPushSpeed, 0.05f) << "a second push turns it, no faster";
  EXPECT_GT(rb->velocity().x, 8.0f);
}

TEST_F(BlastTest, AnythingButEnemiesInRangeLetsTheEnemiesHearItWhereItWentOff) {
  struct Case {
    bool crate, enemy;
    size_t heard;
  };
  // The crate alone decides: with it the blast is heard once, whether or not an enemy is there
  // too. An enemy alone, or nothing in range, stays silent.
  for (Case c : {Case{true, false, 1}, Case{true, true, 1}, Case{false, true, 0}, Case{false, false, 0}}) {
    // The ear is shared by all the cases, so what the last one heard has to go first.
    ear->heard.clear();
    ear->blasts.clear();
    GameObject* crate = c.crate ? Wall("Crate", Vector3(0, 0, 3)) : nullptr;
    GameObject* enemy = c.enemy ? MakeCharacter("Soldier", Vector3(3, 0, 0), "Enemy", {{"Chest", Vector3::zero}}).log->gameObject()
                                : nullptr;
    app->Frame();
    // The centre is off the origin and away from both objects, so a blast reported at the origin
    // or at something it caught would not match.
    Blast::Outcome out = At(Vector3(1, 0, 2)).Explode();
    ASSERT_EQ(ear->heard.size(), c.heard) << c.crate << c.enemy;
    EXPECT_EQ(out.alerted, c.heard > 0);
    if (c.heard) {
      EXPECT_TRUE(ear->heard[0] == Vector3(1, 0, 2)) << "heard where it went off";
      EXPECT_TRUE(ear->blasts[0]) << "as a blast, which carries further than a shot";
    }
    // Removed at once rather than later: a crate left over from the first two cases would raise
    // the alert in the third, which expects silence.
    if (crate) Object::DestroyImmediate(crate);
    if (enemy) Object::DestroyImmediate(enemy);
  }
}

TEST_F(BlastTest, PropsTanksAndTargetsInRangeAreSetOffButNotTheSource) {
  // The tag and the Explosive component both matter: the tag tells a barrel from a car, the
  // component counts the set-offs.
  auto prop = [&](const std::string& name, const Vector3& at, const std::string& tag) {
    GameObject* go = Wall(name, at, tag, Vector3(0.5f, 0.5f, 0.5f));
    return go->AddComponent<CountingProp>();
  };
  CountingProp* barrel = prop("Barrel", Vector3(2, 0, 0), "ExplosiveBarrel");
  CountingProp* car = prop("Car", Vector3(-2, 0, 0), "CarBeng");
  CountingProp* self = prop("Self", Vector3(0, 0, 0), "ExplosiveBarrel");
  // Twice the blast's radius away, so it must stay untouched although it is a barrel like the
  // first.
  CountingProp* far = prop("Far Barrel", Vector3(0, 0, 20), "ExplosiveBarrel");
  GameObject* tankGo = Wall("Tank", Vector3(0, 0, 3), "GasTank", Vector3(0.5f, 1, 0.5f));
  auto* tank = tankGo->AddComponent<GasTankScript>();
  GameObject* ventingGo = Wall("Venting Tank", Vector3(0, 0, -3), "GasTank", Vector3(0.5f, 1, 0.5f));
  auto* venting = ventingGo->AddComponent<GasTankScript>();
  venting->isHit = true;
  venting->explosionTimer = 0.02f;
  GameObject* plate = Wall("Plate", Vector3(3, 0, 3), "Target", Vector3(1, 1, 0.1f));
  auto* target = plate->AddComponent<TargetScript>();
  app->Frame();
  // Set again after the frame, so that the exact comparison below does not depend on what the
  // frame did to the timer.
  venting->explosionTimer = 0.02f;
  Blast b = At(Vector3::zero);
  // This prop sits at the very centre with a barrel's tag, so being the source is the only thing
  // that spares it.
  b.source = self->gameObject();
  b.Explode();
  EXPECT_EQ(barrel->setOff, 1);
  EXPECT_EQ(car->setOff, 0) << "cars only where the blast sets them off";
  EXPECT_EQ(self->setOff, 0);
  EXPECT_EQ(far->setOff, 0);
  EXPECT_TRUE(tank->isHit);
  // A fresh tank does not burst at once: it is marked as hit and given the blast's short fuse.
  EXPECT_FLOAT_EQ(tank->explosionTimer, Blast::kGasTankFuse);
  EXPECT_FLOAT_EQ(venting->explosionTimer, 0.02f) << "a shorter fuse is kept";
  EXPECT_TRUE(target->isHit);
  // The same blast goes off again with one switch changed. The barrel is in range once more, which
  // is why its count is read before this point.
  b.setsOffCars = true;
  b.Explode();
  EXPECT_EQ(car->setOff, 1);
}

TEST_F(BlastTest, AGasTanksOwnBurstLeavesTanksAlreadyHitAlone) {
  GameObject* go = Wall("Tank", Vector3(0, 0, 3), "GasTank", Vector3(0.5f, 1, 0.5f));
  auto* tank = go->AddComponent<GasTankScript>();
  app->Frame();
  // Hit and timed only after the frame, so the timer is exactly 2 when the blast comes.
  tank->isHit = true;
  tank->explosionTimer = 2.0f;
  Blast b = At(Vector3::zero);
  b.setsOffFreshTanksOnly = true;
  b.Explode();
  EXPECT_FLOAT_EQ(tank->explosionTimer, 2.0f);
}

TEST_F(BlastTest, TheGroundBelowLeavesOutTheExplodingObjectAndTriggers) {
  Wall("Ground", Vector3(0, -0.5f, 0), "Dirt", Vector3(20, 1, 20));
  GameObject* self = GameObject::Create("Self");
  self->transform()->SetPosition(Vector3(0, 3, 0));
  GameObject* foot = GameObject::Create("Foot", self->transform());
  foot->transform()->SetLocalPosition(Vector3(0, -1, 0));
  foot->AddComponent<BoxCollider>();
  GameObject* mist = Wall("Mist", Vector3(0, 1, 0), "Untagged", Vector3(2, 0.2f, 2));
  mist->GetComponent<Collider>()->SetIsTrigger(true);
  app->Frame();
  RaycastHit hit;
  // On its way down from y = 3 the ray meets the foot at y = 2 and the mist at y = 1 before the
  // ground. Leaving out `self` must therefore cover its children as well.
  ASSERT_TRUE(Blast::GroundBelow(Vector3(0, 3, 0), 50.0f, self, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  EXPECT_TRUE(hit.normal == Vector3::up);
  // The start lies exactly on the ground's top face, as for something that explodes where it
  // rests.
  EXPECT_TRUE(Blast::GroundBelow(Vector3(5, 0, 5), 50.0f, nullptr, hit)) << "from a point resting on the ground";
  // The ground is 60 units down and the reach is 50.
  EXPECT_FALSE(Blast::GroundBelow(Vector3(0, 60, 0), 50.0f, self, hit)) << "nothing within reach below";
}

}  // namespace
}  // namespace sl::game::test
