// The thrown grenade: its throw, the player it flies past, the fuse from the first impact, the
// explosion's ground effect and reach, and a grenade that never lands.
#include "LevelStandIns.h"
#include "WeaponFixture.h"
#include "engine/core/Debug.h"
#include "game/weapon/Explosive.h"
#include "game/weapon/GrenadeScript.h"

namespace sl::game::test {

// A car that counts how often it is set off.
class CarProp : public Component, public Explosive {
  SL_OBJECT(CarProp, Component)
 public:
  // Counted so that a car caught by the blast can be shown to go off exactly once.
  int setOff = 0;
  void SetOff() override { ++setOff; }
};
inline void CarProp::Reflect(TypeBuilder<CarProp>&) {}

namespace {

class GrenadeTest : public WeaponTest {
 protected:
  // The player stands 80 units back and 20 up, clear of the throws and the blasts. The ground
  // effect is a named marker, so a test can tell by looking up that name whether an explosion left
  // one.
  GrenadeTest() {
    GameObject* gc = GameObject::Create("GameController");
    gc->SetTag("GameController");
    ear = gc->AddComponent<Ear>();
    player = GameObject::Create("Player Position");
    player->transform()->SetPosition(Vector3(0, 20, -80));
    gc->AddComponent<ControllerDouble>()->Player = player;
    effect = Marker("Ground Explosion");
  }

  // A grenade as the template builds it: a small heavy ball with the script, thrown from `at`
  // facing `rotation`.
  GrenadeScript* Throw(const Vector3& at, const Quaternion& rotation, float fuse = 1.0f) {
    // The template is built on the first throw and reused by later ones in the same test.
    if (!tmpl)
      tmpl = MakeTemplate(R"({"name": "Grenade", "layer": 2, "components": [
          {"type": "SphereCollider", "fields": {"radius": 0.08}},
          {"type": "Rigidbody", "fields": {"mass": 1.0}},
          {"type": "GrenadeScript"}]})");
    GameObject* go = tmpl->Instantiate(at, rotation);
    auto* g = go->GetComponent<GrenadeScript>();
    // The fuse and the effect are set on the instance right after it is created, before any frame
    // has run.
    g->grenadeTimer = fuse;
    g->explosionPrefab = effect;
    return g;
  }

  // The slab is 1 thick, so its centre goes half a unit below the height asked for its top.
  GameObject* Ground(float top = 0.0f) { return Wall("Ground", Vector3(0, top - 0.5f, 0), "Dirt", Vector3(200, 1, 200)); }

  Ear* ear = nullptr;
  GameObject* player = nullptr;
  std::shared_ptr<Template> tmpl, effect;
};

TEST_F(GrenadeTest, ItLeavesTheHandWithARandomForceAlongItsForwardAxis) {
  // Turned 90 degrees about y, forward points along +x, so the speed has to show up in x and not
  // in z.
  GrenadeScript* g = Throw(Vector3(0, 50, 0), Quaternion::Euler(0, 90, 0));
  EXPECT_GE(g->throwForce, g->minimumForce);
  EXPECT_LE(g->throwForce, g->maximumForce);
  float drawn = g->throwForce;
  app->RunFor(0.05f);
  Rigidbody* rb = g->GetComponent<Rigidbody>();
  // The force acts over one 0.02 s step on 1 kg.
  EXPECT_NEAR(rb->velocity().x, drawn * Time::fixedDeltaTime, 1.0f);
  EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(g->throwForce, drawn) << "drawn once, at creation";
}

TEST_F(GrenadeTest, ItFliesPastThePlayerAndItsFuseStartsAtItsFirstRealImpact) {
  // The player's box stands 1.5 units ahead, right in the line of flight, so the grenade has to
  // touch it before it can reach the ground.
  GameObject* body = Wall("Player", Vector3(0, 1, 1.5f), "Player", Vector3(1, 2, 1));
  Ground();
  LogCapture log;
  GrenadeScript* g = Throw(Vector3(0, 1.5f, 0), Quaternion::identity, 2.0f);
  // The grenade destroys itself during the loop. The reference turns false then, while the plain
  // pointer `g` would be left dangling.
  ObjectRef<GameObject> ref(g->gameObject());
  float landed = -1.0f;
  bool ignored = false;
  for (int i = 0; i < 600 && ref; ++i) {
    app->Frame();
    // The frame just run may have been the grenade's last, so this check has to come before `g` is
    // read again.
    if (!ref) break;
    if (landed < 0.0f && g->fuseLit()) landed = Time::time;
    // Remembered once seen, because the pair can only be asked about while the grenade still
    // exists.
    ignored = ignored || Physics::GetIgnoreCollision(body->GetComponent<Collider>(), g->GetComponent<Collider>());
  }
  EXPECT_EQ(log.Count("Collides with player"), 1);
  EXPECT_TRUE(log.Contains("Collides with player", LogType::Warning));
  EXPECT_TRUE(ignored) << "the pair never meets again";
  ASSERT_GT(landed, 0.0f) << "the fuse started on the ground";
  EXPECT_FALSE(ref) << "gone after the explosion";
  GameObject* fx = GameObject::Find("Ground Explosion");
  ASSERT_TRUE(fx);
  // A fuse lit by the touch with the player would already show as lit before the landing; timing
  // from the first lit frame and the distance below tell the two apart.
  EXPECT_NEAR(Time::time - landed, 2.0f, 0.1f) << "the fuse runs from the landing";
  EXPECT_GT(fx->transform()->position().z, 10.0f) << "it flew on past the player";
}

TEST_F(GrenadeTest, TheExplosionLeavesItsEffectOnTheGroundBelowFacingAlongTheNormal) {
  Ground();
  // Pitched 90 degrees, forward points straight down, so the impact comes at once and the fuse of
  // 1 s ends well within the 300 frames.
  GrenadeScript* g = Throw(Vector3(3, 0.5f, 4), Quaternion::Euler(90, 0, 0));  // thrown at the ground
  ObjectRef<GameObject> ref(g->gameObject());
  for (int i = 0; i < 300 && ref; ++i) app->Frame();
  ASSERT_FALSE(ref);
  GameObject* fx = GameObject::Find("Ground Explosion");
  ASSERT_TRUE(fx);
  // On the ground itself, not on the grenade lying there.
  EXPECT_NEAR(fx->transform()->position().y, 0.0f, 1e-3f);
  Vector3 forward = fx->transform()->forward();
  // The ground's normal points up, and the effect's forward axis is laid along it.
  EXPECT_NEAR(forward.y, 1.0f, 1e-4f);
}

TEST_F(GrenadeTest, NothingWithinReachBelowMeansNoGroundEffect) {
  // It strikes a wall high above the ground and falls; the fuse runs out in the air.
  Ground(-60.0f);
  Wall("Wall", Vector3(0, 0, 3), "Concrete");
  // The wall strike lights the fuse of 1 s. In that time the grenade falls only about 5 units, so
  // it goes off some 55 above the ground.
  GrenadeScript* g = Throw(Vector3(0, 0, 0), Quaternion::identity);
  ObjectRef<GameObject> ref(g->gameObject());
  for (int i = 0; i < 300 && ref; ++i) app->Frame();
  ASSERT_FALSE(ref);
  EXPECT_FALSE(GameObject::Find("Ground Explosion"));
}

TEST_F(GrenadeTest, ItsBlastHitsEveryEnemyOnceSetsOffCarsAndIsHeardWhereItWentOff) {
  Ground();
  // About 7 units from where the grenade goes off, so the car is caught by the blast without being
  // struck by the throw.
  GameObject* car = Wall("Car", Vector3(6, 0.7f, 14), "CarBeng", Vector3(2, 1.4f, 4));
  auto* carProp = car->AddComponent<CarProp>();
  std::vector<DamageLog*> soldiers;
  for (int i = 0; i < 3; ++i) {
    GameObject* root = GameObject::Create("Soldier");
    root->SetTag("Enemy");
    auto* log = root->AddComponent<DamageLog>();
    // Three zones one above the other, at heights 0.5, 1.1 and 1.7, share one log, so a hit for
    // each zone would count three.
    for (int part = 0; part < 3; ++part) {
      GameObject* zone = Wall("Zone", Vector3(static_cast<float>(i) * 8 - 8, 0.5f + part * 0.6f, 10), "Enemy",
                              Vector3(0.4f, 0.4f, 0.4f));
      // Keeps the zone's world position although the root stays at the origin.
      zone->transform()->SetParent(root->transform(), true);
      zone->AddComponent<HitCheck>()->healthManager = log;
    }
    soldiers.push_back(log);
  }
  // 30 units from the grenade, beyond its reach, to show that the blast has an edge.
  DamageLog* outside = Zone("Far Soldier", Vector3(0, 1, 40), "Enemy", false);
  // The ball starts just under the middle soldier's lowest zone: its top is at 0.28 and the zone
  // begins at 0.3. A higher start would put it inside the zone.
  GrenadeScript* g = Throw(Vector3(0, 0.2f, 10), Quaternion::Euler(90, 0, 0), 0.5f);
  ObjectRef<GameObject> ref(g->gameObject());
  for (int i = 0; i < 120 && ref; ++i) app->Frame();
  ASSERT_FALSE(ref);
  for (DamageLog* s : soldiers) {
    ASSERT_EQ(s->hits.size(), 1u);
    EXPECT_FLOAT_EQ(s->hits[0].damage, GrenadeScript::kDamage);
  }
  EXPECT_TRUE(outside->hits.empty());
  EXPECT_EQ(carProp->setOff, 1);
  // Many things are in range, yet the enemies hear one blast, not one for each thing caught.
  ASSERT_EQ(ear->heard.size(), 1u);
  EXPECT_LT(Vector3::Distance(ear->heard[0], Vector3(0, 0, 10)), 1.0f);
  EXPECT_TRUE(ear->blasts[0]);
}

TEST_F(GrenadeTest, ItComesToRestNearWhereItLands) {
  Ground();
  GrenadeScript* g = Throw(Vector3(0, 1.5f, 0), Quaternion::identity, 4.0f);
  // The random draw is made at creation, so it is replaced here before the first frame to test the
  // worst case.
  g->throwForce = g->maximumForce;  // the strongest throw, nearly level
  Vector3 landed;
  bool lit = false;
  // 200 frames are about 3.3 s, less than the fuse of 4 s, so the grenade still exists when its
  // position and speed are read below.
  for (int i = 0; i < 200; ++i) {
    app->Frame();
    // Only the first frame with a lit fuse is kept, since the fuse stays lit while the grenade
    // bounces and rolls on.
    if (!lit && g->fuseLit()) {
      lit = true;
      landed = g->transform()->position();
    }
  }
  ASSERT_TRUE(lit);
  Vector3 rest = g->transform()->position();
  EXPECT_GT(landed.z, 15.0f) << "it flew";
  EXPECT_LT(Vector3::Distance(rest, landed), 12.0f) << "no rolling on across the map for the fuse";
  EXPECT_LT(g->GetComponent<Rigidbody>()->velocity().magnitude(), 0.5f);
}

TEST_F(GrenadeTest, AGrenadeThatNeverLandsIsGoneAfterItsLifeTime) {
  // There is no ground in this test, so no impact lights the fuse and only the life time can end
  // the grenade.
  GrenadeScript* g = Throw(Vector3(0, 500, 0), Quaternion::identity);
  g->lifeTime = 1.0f;
  ObjectRef<GameObject> ref(g->gameObject());
  // The two runs straddle the life time of 1 s: still there at 0.9, gone by 1.1.
  app->RunFor(0.9f);
  EXPECT_TRUE(ref);
  app->RunFor(0.2f);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(GameObject::Find("Ground Explosion"));
}

}  // namespace
}  // namespace sl::game::test
