// Object pools, the bullet's pass-through rules and its expiry, the smoke trail and spent cases.
#include "WeaponFixture.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/BulletTrace.h"
#include "game/weapon/Duman.h"
#include "game/weapon/HitPoll.h"
#include "game/weapon/SpentCase.h"

namespace sl::game::test {
namespace {

// Fills pools and sends single bullets, a smoke trail and a spent case through a number of frames,
// then checks what is active, moved or destroyed. A pool makes its copies in advance and hands out
// the first inactive one; the caller activates it, and it is free again once it is switched off.
// Bullets therefore end by deactivating themselves, while the trail and the case are destroyed,
// which an ObjectRef shows by turning false. A pool's template and amount have to be set before it
// fills.
class PoolTest : public WeaponTest {};

TEST_F(PoolTest, HandsOutTheFirstInactiveCopyAndNeverGrows) {
  GameObject* go = GameObject::Create("Markers");
  auto* pool = go->AddComponent<HitPoll>();
  // The shared instance is set as the component is added, before any frame has run.
  EXPECT_EQ(HitPoll::SharedInstance.get(), pool);
  pool->obnjectToPool = Marker("Marker");
  pool->amountToPool = 3;
  pool->SpawnPool();
  ASSERT_EQ(pool->pooledObjects.size(), 3u);
  for (auto& p : pool->pooledObjects) {
    EXPECT_FALSE(p->activeSelf());
    EXPECT_EQ(p->transform()->parent(), go->transform());
  }
  GameObject* a = pool->GetPooledObject();
  EXPECT_EQ(a, pool->pooledObjects[0].get());
  EXPECT_EQ(pool->GetPooledObject(), a) << "handing out does not mark a copy";
  a->SetActive(true);
  EXPECT_EQ(pool->GetPooledObject(), pool->pooledObjects[1].get());

  // A copy moved under a character that is destroyed with it is skipped.
  GameObject* character = GameObject::Create("Character");
  pool->pooledObjects[1]->transform()->SetParent(character->transform());
  Object::DestroyImmediate(character);
  EXPECT_EQ(pool->GetPooledObject(), pool->pooledObjects[2].get());
  pool->pooledObjects[2]->SetActive(true);
  // The first and third copies are active and the second is destroyed, so the pool answers null
  // instead of making a fourth.
  EXPECT_EQ(pool->GetPooledObject(), nullptr);

  // A copy under an inactive parent counts as free.
  GameObject* hidden = GameObject::Create("Hidden");
  a->transform()->SetParent(hidden->transform());
  hidden->SetActive(false);
  // The copy's own flag is still on and only its parent is off, so the pool has to judge by the
  // state in the hierarchy, not by activeSelf.
  EXPECT_EQ(pool->GetPooledObject(), a);
}

TEST_F(PoolTest, ASwitchedOffPoolStaysEmpty) {
  GameObject* go = GameObject::Create("Bullets");
  // Inactive while it is set up, so that PoolInstance is already false when the pool first wakes.
  go->SetActive(false);
  auto* pool = go->AddComponent<BulletPoll>();
  pool->obnjectToPool = BulletTemplate();
  pool->amountToPool = 4;
  pool->PoolInstance = false;
  go->SetActive(true);
  app->Frame();
  EXPECT_TRUE(pool->pooledObjects.empty());
  EXPECT_EQ(pool->GetPooledObject(), nullptr);
  EXPECT_EQ(go->transform()->childCount(), 0);
}

TEST_F(PoolTest, TheBulletPoolFillsBeforeItsFirstFrame) {
  GameObject* go = GameObject::Create("Bullets");
  auto* pool = go->AddComponent<BulletPoll>();
  pool->obnjectToPool = BulletTemplate();
  pool->amountToPool = 4;
  // Adding the component spawns nothing, which leaves room to set the template and the amount
  // before the frame that fills the pool.
  EXPECT_TRUE(pool->pooledObjects.empty());
  app->Frame();
  EXPECT_EQ(pool->pooledObjects.size(), 4u);
  EXPECT_EQ(BulletPoll::SharedInstance.get(), pool);
  Object::DestroyImmediate(go);
  // The shared instance must not outlive its pool: code that asks for it after the pool is
  // destroyed finds null.
  EXPECT_EQ(BulletPoll::SharedInstance.get(), nullptr);
}

class BulletTest : public WeaponTest {
 protected:
  // Builds the template on the first call and keeps it for later ones. The velocity is set
  // directly, so the bullet has its full speed from the first physics step.
  GameObject* Launch(const Vector3& from, const Vector3& velocity) {
    if (!tmpl) tmpl = BulletTemplate();
    GameObject* b = tmpl->Instantiate(from, Quaternion::identity);
    b->GetComponent<Rigidbody>()->SetVelocity(velocity);
    return b;
  }
  std::shared_ptr<Template> tmpl;
};

TEST_F(BulletTest, ABulletTouchingThePlayerFliesOnAndNeverMeetsThatColliderAgain) {
  GameObject* player = Wall("Player", Vector3(0, 0, 5), "Player", Vector3(2, 2, 1));
  GameObject* wall = Wall("Wall", Vector3(0, 0, 30), "Concrete");
  LogCapture log;
  GameObject* b = Launch(Vector3(0, 0, 0), Vector3(0, 0, 400));
  // At 400 units a second the bullet covers about 6.7 units a frame and reaches the wall in about
  // five frames; 30 is only a bound.
  for (int i = 0; i < 30 && b->activeSelf(); ++i) app->Frame();
  EXPECT_TRUE(log.Contains("Collides with player", LogType::Warning));
  // A single warning shows that the pair is ignored after the first touch; a bullet still inside
  // the player would otherwise report it again.
  EXPECT_EQ(log.Count("Collides with player"), 1);
  EXPECT_TRUE(Physics::GetIgnoreCollision(player->GetComponent<Collider>(), b->GetComponent<Collider>()));
  EXPECT_FALSE(b->activeSelf()) << "it went on to the wall";
  EXPECT_GT(b->transform()->position().z, 25.0f);
  (void)wall;
}

TEST_F(BulletTest, ABulletThatMeetsNothingReturnsToThePoolAfterItsLifeTime) {
  // At a height of 50 with nothing around it, only the life time can end the flight.
  GameObject* b = Launch(Vector3(0, 50, 0), Vector3(0, 0, 400));
  // Changed after the copy is made but before its first frame, and it still counts: the checks at
  // 0.9 and 1.1 seconds bracket the new value.
  b->GetComponent<BulletScript>()->lifeTime = 1.0f;
  app->RunFor(0.9f);
  EXPECT_TRUE(b->activeSelf());
  app->RunFor(0.2f);
  EXPECT_FALSE(b->activeSelf());
}

TEST_F(BulletTest, ASoldierStruckByTheBulletBleedsButTakesNoDamage) {
  DamageLog* log = Zone("Soldier", Vector3(0, 0, 20), "Enemy", false);
  GameObject* b = Launch(Vector3(0, 0, 0), Vector3(0, 0, 400));
  b->GetComponent<BulletScript>()->bloodImpactPrefabs = {Marker("Blood A"), Marker("Blood B")};
  for (int i = 0; i < 30 && b->activeSelf(); ++i) app->Frame();
  EXPECT_FALSE(b->activeSelf());
  // The bullet only shows the hit. Damage comes from the rifle's ray, which this test never fires.
  EXPECT_TRUE(log->hits.empty());
  GameObject* blood = GameObject::Find("Blood A");
  // Either entry of the list may be picked, so both names are tried.
  if (!blood) blood = GameObject::Find("Blood B");
  ASSERT_TRUE(blood) << "one entry of the blood list";
  // The soldier's centre is at 20 and the mark sits half a unit nearer, on the face turned to the
  // shooter.
  EXPECT_NEAR(blood->transform()->position().z, 19.5f, 0.2f);
  EXPECT_TRUE(blood->transform()->forward() == Vector3::back) << "it faces out of the struck surface";
}

TEST_F(BulletTest, TheShootersOwnBulletShowsOnlyOnceItIsOutAndItsTracerNeverReachesBack) {
  auto tmpl = MakeTemplate(R"({"name": "Bullet", "layer": 2, "components": [
      {"type": "Rigidbody", "fields": {"useGravity": false, "mass": 0.02}},
      {"type": "MeshFilter", "fields": {"mesh": "Sphere"}}, {"type": "MeshRenderer"},
      {"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [0, 0, -2.5]], "useWorldSpace": false}},
      {"type": "BulletTrace", "fields": {"revealDistance": 10, "trailLength": 6}}]})");
  GameObject* b = tmpl->Instantiate(Vector3(0, 50, 0), Quaternion::identity);
  auto* mesh = b->GetComponent<MeshRenderer>();
  auto* line = b->GetComponent<LineRenderer>();
  auto* trace = b->GetComponent<BulletTrace>();
  // Launched again from the pool at another point, as the rifle does: it hides at once.
  for (const Vector3& from : {Vector3(0, 50, 0), Vector3(30, 60, -10)}) {
    // The bullet is moved while inactive, so that activation measures the flight from the new
    // starting point and not from where the last one ended.
    b->SetActive(false);
    b->transform()->SetPosition(from);
    b->SetActive(true);
    EXPECT_FALSE(mesh->enabled());
    EXPECT_FALSE(line->enabled());
    b->GetComponent<Rigidbody>()->SetVelocity({0, 0, 200});
    bool seen = false;
    // 200 units a second are about 3.3 a frame, so 20 frames fly about 67 units, far past the 10
    // at which the bullet appears.
    for (int i = 0; i < 20; ++i) {
      app->Frame();
      float flown = trace->travelled();
      SCOPED_TRACE(flown);
      EXPECT_EQ(mesh->enabled(), flown >= 10.0f);
      EXPECT_EQ(line->enabled(), flown >= 10.0f);
      if (flown >= 10.0f) {
        seen = true;
        // The tail grows only by what was flown after the reveal: 3 units at 13 flown, and the
        // full 6 from 16 on. It therefore never reaches back closer than 10 units to the start.
        EXPECT_NEAR(-line->GetPosition(1).z, std::min(6.0f, flown - 10.0f), 1e-3f);
      }
    }
    // Without this the loop could pass with the bullet hidden all the way.
    EXPECT_TRUE(seen);
  }
}

class DumanTest : public WeaponTest {};

TEST_F(DumanTest, TheTrailGrowsAlongItsForwardAxisToItsLengthAndIsDestroyedOnTime) {
  GameObject* go = GameObject::Create("Trail");
  // Inactive until its fields are set, because the despawn time counts from activation.
  go->SetActive(false);
  auto* line = go->AddComponent<LineRenderer>();
  auto* trail = go->AddComponent<Duman>();
  trail->Line = line;
  trail->speed = 100.0f;
  trail->Distance = 30.0f;
  trail->despawnTimer = 2.0f;
  go->SetActive(true);
  ObjectRef<GameObject> ref(go);
  app->RunFor(0.1f);
  // 0.1 seconds at speed 100 are 10 units; the margin of 2 allows for one frame of 1.67.
  EXPECT_NEAR(line->GetPosition(1).z, 10.0f, 2.0f);
  EXPECT_TRUE(line->GetPosition(0) == Vector3::zero);
  app->RunFor(0.5f);
  // After 0.6 seconds the speed alone would give 60, twice the limit.
  EXPECT_FLOAT_EQ(line->GetPosition(1).z, 30.0f) << "never longer than Distance";
  EXPECT_FALSE(line->useWorldSpace);
  app->RunFor(1.5f);
  EXPECT_FALSE(ref) << "destroyed despawnTimer seconds after activation";
}

class SpentCaseTest : public WeaponTest {};

// The rifle's spent case lands on the ground, stops rolling and is gone after its life time.
TEST_F(SpentCaseTest, ASpentCaseComesToRestOnTheGroundAndIsGoneOnTime) {
  GameObject* ground = GameObject::Create("Ground");
  ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
  // The box is 1 high, so its top lies at y = 0 and the case drops 0.3 units.
  ground->transform()->SetPosition({0, -0.5f, 0});
  GameObject* go = Content::Instantiate("prefabs/effects/Casing.json");
  ASSERT_NE(go, nullptr);
  go->transform()->SetPositionAndRotation({0, 0.3f, 0}, Quaternion::Euler(0, 90, 0));
  ObjectRef<GameObject> ref(go);
  Rigidbody* rb = go->GetComponent<Rigidbody>();
  // Read from the prefab, so the times below follow the content when its life time is changed.
  float lifeTime = go->GetComponent<SpentCase>()->lifeTime;
  app->RunFor(lifeTime - 0.5f);
  // Stops the test if the case is already gone, since rb would then point to a destroyed
  // component.
  ASSERT_TRUE(ref);
  EXPECT_GT(rb->position().y, -0.05f) << "it lies on the ground";
  EXPECT_LT(rb->angularVelocity().magnitude(), 1.0f) << "no longer rolling";
  EXPECT_LT(rb->velocity().magnitude(), 0.05f);
  EXPECT_TRUE(rb->IsSleeping());
  // Half a second was left, so this runs 0.1 seconds past the end.
  app->RunFor(0.6f);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace sl::game::test
