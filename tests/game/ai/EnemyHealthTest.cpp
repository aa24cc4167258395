// Soldiers' health: head shots, counting, the near alert and death.
#include <algorithm>

#include "AiFixture.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/SphereCollider.h"
#include "game/weapon/HitCheck.h"
#include "game/weapon/HitPoll.h"

namespace sl::aitest {
namespace {

// These tests send hits through the colliders on a soldier's bones and follow them into the shared
// EnemyHealth, then out to the mission director, the counters and the neighbours. Scripts are
// removed at death when the frame ends, not at the hit itself. Tests therefore read the health
// component in the same frame, or keep the game object, bodies and colliders they need before the
// lethal shot. The later tests let the physics run to judge the ragdoll.
struct Health : AiLevel {
  MissionDirector* director = nullptr;
  GameManager_Korvid* counters = nullptr;
  void SetUp() override {
    Floor();
    BuildNav();
    Player({0, 0, 30});
    director = Director();
    counters = Counters();
  }
  static EnemyHealth* HealthOf(StateController* s) { return s->GetComponent<EnemyHealth>(); }
  // A hit through the zone on a bone, as the player's shot delivers it.
  static void Hit(StateController* s, HumanBodyBones bone, float damage) {
    Collider* c = BoneCollider(s, bone);
    // A failed ASSERT returns from this helper only, which is why it returns void; the calling
    // test goes on.
    ASSERT_NE(c, nullptr);
    c->GetComponent<HitCheck>()->HitCallback(c->transform()->position(), {0, 0, -1}, damage, c);
  }
};

TEST_F(Health, EveryBonePartIsAHitZoneOfTheSoldier) {
  StateController* s = Soldier({0, 0, 0});
  for (HumanBodyBones bone : {HumanBodyBones::Head, HumanBodyBones::Chest, HumanBodyBones::LeftFoot}) {
    Collider* c = BoneCollider(s, bone);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject()->layer(), kSoldierLayer);
    ASSERT_NE(c->GetComponent<HitCheck>(), nullptr);
    // The zones share one EnemyHealth, so damage to a foot and to the head drains the same health.
    EXPECT_EQ(c->GetComponent<HitCheck>()->healthManager.get(), HealthOf(s));
  }
  EXPECT_EQ(BoneCollider(s, HumanBodyBones::Head)->gameObject()->name(), "Head");
}

TEST_F(Health, ACopyOfASoldierKeepsOneBody) {
  StateController* s = Soldier({0, 0, 0});
  // The original already carries its zones and driver, so the copy must come out with the same
  // number and not gain a second set.
  GameObject* copy = Object::Instantiate(s->gameObject());
  EXPECT_EQ(copy->GetComponentsInChildren<HitCheck>().size(), s->GetComponentsInChildren<HitCheck>().size());
  EXPECT_EQ(copy->GetComponents<EnemyAnimation>().size(), 1u);
}

TEST_F(Health, HeadShotsDealTenTimesAndCountEachHit) {
  struct Case {
    const char* what;
    bool headshotOn;
    HumanBodyBones bone;
    float damage;
    float healthAfter;
    int headCount;
  } cases[] = {
      {"body", true, HumanBodyBones::Chest, 5, 95, 0},
      {"head", true, HumanBodyBones::Head, 5, 50, 1},
      {"head, switch off", false, HumanBodyBones::Head, 5, 95, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The counters outlive the soldier of one case, so they are set back before the next.
    counters->HeadshootCount = 0;
    StateController* s = Soldier({0, 0, 0});
    HealthOf(s)->headshot = c.headshotOn;
    // A slowed clock makes the reset visible: it must stay at 0.5 after a body hit and return to 1
    // after a head shot.
    Time::timeScale = 0.5f;
    Hit(s, c.bone, c.damage);
    // Soldiers start at 100. A head hit of 5 counts as 50 and leaves 50; with the switch off it
    // takes the plain 5 and leaves 95.
    EXPECT_FLOAT_EQ(HealthOf(s)->health, c.healthAfter);
    EXPECT_EQ(counters->HeadshootCount, c.headCount);
    EXPECT_EQ(Time::timeScale, c.headCount ? 1.0f : 0.5f) << "a head shot puts time back to normal";
    // Removed at once, so that the next case's soldier at the same place has no neighbour.
    Object::DestroyImmediate(s->gameObject());
  }
}

TEST_F(Health, AHeadShotSoldierKilledByABodyShotIsNotAKill) {
  StateController* s = Soldier({0, 0, 0});
  Hit(s, HumanBodyBones::Head, 5);
  // The head shot left 50, so 60 to the body kills. The earlier head shot still decides how the
  // death is counted and which sound it makes.
  Hit(s, HumanBodyBones::Chest, 60);
  EXPECT_TRUE(HealthOf(s)->dead);
  EXPECT_EQ(counters->HeadshootCount, 1);
  EXPECT_EQ(counters->KillCount, 0);
  EXPECT_EQ(director->headKillSounds, 1) << "the kill sounds as a head shot";

  StateController* other = Soldier({10, 0, 0});
  Hit(other, HumanBodyBones::Chest, 200);
  EXPECT_EQ(counters->KillCount, 1);
  // killSounds counts both deaths, headKillSounds the first alone.
  EXPECT_EQ(director->killSounds, 2);
  EXPECT_EQ(director->headKillSounds, 1);
}

TEST_F(Health, ALiveHitShowsAMarkerWhenThePoolHasOne) {
  auto* pool = GameObject::Create("HitPool")->AddComponent<HitPoll>();
  GameObject* marker = GameObject::Create("Marker", pool->transform());
  // An inactive object in the pool is a free marker; showing it activates it and moves it under
  // the soldier.
  marker->SetActive(false);
  pool->pooledObjects = {marker};
  StateController* s = Soldier({0, 0, 0});
  Hit(s, HumanBodyBones::Chest, 5);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_EQ(marker->transform()->parent(), s->transform());
  EXPECT_EQ(marker->transform()->localPosition(), Vector3(0, 2, 0));
  EXPECT_EQ(director->onlyShoot, 1);
  // No frame has passed, so the single marker is still showing and the pool has none to give.
  Hit(s, HumanBodyBones::Chest, 5);
  EXPECT_EQ(director->onlyShoot, 1) << "no free marker, no hit feedback";
}

TEST_F(Health, AHitWakesTheSoldierAndWidensItsSenses) {
  StateController* s = Soldier({0, 0, 0});
  Hit(s, HumanBodyBones::Chest, 5);
  EXPECT_TRUE(s->variables.feelAlert);
  EXPECT_EQ(s->personalTarget, player->transform()->position());
  EXPECT_EQ(s->viewRadius, 350.0f);
  EXPECT_TRUE(HealthOf(s)->senigordu) << "the hit soldier is among its own neighbours";
}

TEST_F(Health, TheNearAlertStopsAtTheFirstColliderThatIsNoSoldier) {
  struct Case {
    const char* what;
    bool crateBetween;
    bool neighbourAlerted;
  } cases[] = {{"soldiers only", false, true}, {"a crate collider comes first", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StateController* hit = Soldier({0, 0, 0});
    GameObject* crate = nullptr;
    if (c.crateBetween) {
      crate = GameObject::Create("Crate");
      // On the soldiers' layer the search for neighbours finds the crate too, though it has no
      // health component.
      crate->SetLayer(kSoldierLayer);
      crate->transform()->SetPosition({1, 0.5f, 0});
      crate->AddComponent<SphereCollider>()->SetRadius(0.5f);
    }
    // The neighbour is 3 away and the distant soldier 12, outside the alert's reach. The crate is
    // both nearer than the neighbour and created earlier.
    StateController* neighbour = Soldier({3, 0, 0});
    StateController* distant = Soldier({12, 0, 0});
    Hit(hit, HumanBodyBones::Chest, 5);
    EXPECT_EQ(HealthOf(neighbour)->senigordu, c.neighbourAlerted);
    EXPECT_EQ(neighbour->variables.feelAlert, c.neighbourAlerted);
    EXPECT_FALSE(HealthOf(distant)->senigordu);
    for (GameObject* go : {hit->gameObject(), neighbour->gameObject(), distant->gameObject(), crate})
      if (go) Object::DestroyImmediate(go);
  }
}

TEST_F(Health, ANearAlertComesOnce) {
  StateController* s = Soldier({0, 0, 0});
  EnemyHealth* h = HealthOf(s);
  h->nearAlert();
  EXPECT_TRUE(s->variables.feelAlert);
  // Cleared by hand so that a second alert would show; the second call must leave it alone.
  s->variables.feelAlert = false;
  h->nearAlert();
  EXPECT_FALSE(s->variables.feelAlert);
}

TEST_F(Health, DeathMakesARagdollWithoutAIAndCountsOnceForManyZones) {
  StateController* s = Soldier({0, 0, 0});
  GameObject* go = s->gameObject();
  EnemyHealth* h = HealthOf(s);
  // An ObjectRef turns false when its object is destroyed, so it can still be asked after the
  // health component that held the weapon is gone.
  ObjectRef<Transform> weapon = h->weapon;
  ASSERT_TRUE(weapon);
  // An explosion reaches every zone in the same frame.
  for (HumanBodyBones bone : {HumanBodyBones::Chest, HumanBodyBones::Head, HumanBodyBones::LeftUpperLeg})
    Hit(s, bone, 150);
  EXPECT_EQ(director->finisCount, 1);
  EXPECT_EQ(counters->KillCount, 1);
  EXPECT_EQ(director->killSounds, 1);
  // Destruction is carried out at the end of the frame, so the components are looked up after it.
  app.Frame();
  EXPECT_EQ(go->GetComponent<StateController>(), nullptr);
  EXPECT_EQ(go->GetComponent<EnemyAnimation>(), nullptr);
  EXPECT_EQ(go->GetComponent<NearEnemy>(), nullptr);
  EXPECT_EQ(go->GetComponent<NavMeshAgent>(), nullptr);
  EXPECT_EQ(go->GetComponent<EnemyHealth>(), nullptr);
  EXPECT_FALSE(weapon);
  ASSERT_NE(go->GetComponent<Animator>(), nullptr);
  // The Animator remains but is off; a running one would keep writing the bone poses over the
  // physics.
  EXPECT_FALSE(go->GetComponent<Animator>()->enabled());
  auto bodies = go->GetComponentsInChildren<Rigidbody>(true);
  ASSERT_FALSE(bodies.empty());
  for (Rigidbody* rb : bodies) EXPECT_FALSE(rb->isKinematic());
}

TEST_F(Health, AlarmMissionDeathsLeaveTheLiveList) {
  director->AlarmEnemy = true;
  StateController* s = Soldier({0, 0, 0});
  StateController* other = Soldier({10, 0, 0});
  // The list is filled by hand with transforms; the death has to remove the matching entry and
  // leave the other.
  director->AllSpawnEnemyRealTime = {s->transform(), other->transform()};
  Hit(s, HumanBodyBones::Chest, 150);
  ASSERT_EQ(director->AllSpawnEnemyRealTime.size(), 1u);
  EXPECT_EQ(director->AllSpawnEnemyRealTime[0].get(), other->transform());
}

TEST_F(Health, TheDeathPushSendsTheStruckPartFlying) {
  StateController* s = Soldier({0, 0, 0});
  Collider* chest = BoneCollider(s, HumanBodyBones::Chest);
  chest->GetComponent<HitCheck>()->HitCallback(chest->transform()->position(), {0, 0, -1}, 150, chest);
  app.RunFrames(3);
  Rigidbody* rb = chest->attachedRigidbody();
  ASSERT_NE(rb, nullptr);
  // The shot travels along negative z, so the chest must move that way after three frames.
  EXPECT_LT(rb->velocity().z, -0.5f);
}

TEST_F(Health, ADeathPushLeavesEveryBoneOnItsJoint) {
  // A lethal shot on a light bone: its push must not tear it from the body.
  for (HumanBodyBones bone : {HumanBodyBones::Head, HumanBodyBones::Chest, HumanBodyBones::LeftHand,
                              HumanBodyBones::RightFoot}) {
    SCOPED_TRACE(static_cast<int>(bone));
    StateController* s = Soldier({0, 0, 0});
    struct Link {
      Transform* bone;
      Transform* up;
      float length;
    };
    std::vector<Link> links;
    for (CharacterJoint* j : s->GetComponentsInChildren<CharacterJoint>(true)) {
      Transform* a = j->transform();
      Transform* b = j->connectedBody()->transform();
      // The distance between the jointed bones is taken in the standing pose, before the shot, as
      // the length to compare with.
      links.push_back({a, b, Vector3::Distance(a->position(), b->position())});
    }
    // Guards against a soldier without joints, for which the stretch check would pass with nothing
    // measured.
    ASSERT_GT(links.size(), 10u);
    Collider* c = BoneCollider(s, bone);
    // The soldier's scripts go at death: keep what the checks need.
    GameObject* body = s->gameObject();
    Transform* chest = BoneCollider(s, HumanBodyBones::Chest)->transform();
    Vector3 chestBefore = chest->position();
    c->GetComponent<HitCheck>()->HitCallback(c->transform()->position(), {0, 0, -1}, 1500, c);
    float worst = 0.0f;
    // The stretch is measured after each of 90 frames, because a joint may be torn open for a
    // moment and then pull together again.
    for (int i = 0; i < 90; ++i) {
      app.Frame();
      for (const Link& l : links)
        worst = std::max(worst, Vector3::Distance(l.bone->position(), l.up->position()) - l.length);
    }
    EXPECT_LT(worst, 0.06f) << "a bone left its joint";
    // The body is thrown back the way the shot went.
    EXPECT_LT(chest->position().z, chestBefore.z - 0.5f);
    Object::Destroy(body);
    // Destroy takes effect with this frame; without it the next soldier would be created inside
    // the old body.
    app.Frame();
  }
}

TEST_F(Health, DeadBodiesPiledOnEachOtherComeToRestAndSleepUntilPushed) {
  StateController* a = Soldier({0, 0, 0});
  // Half a step away and turned by 90 degrees, so the two ragdolls fall across each other.
  StateController* b = Soldier({0.5f, 0, 0.3f}, 90);
  // The soldier's scripts go at death; its bones stay.
  Rigidbody* chest = BoneCollider(a, HumanBodyBones::Chest)->attachedRigidbody();
  std::vector<Rigidbody*> bones;
  for (StateController* s : {a, b}) {
    // Collected before this soldier is hit, while its StateController can still be searched.
    for (Rigidbody* rb : s->GetComponentsInChildren<Rigidbody>(true)) bones.push_back(rb);
    Hit(s, HumanBodyBones::Chest, 150);
  }
  auto asleep = [&] {
    return std::all_of(bones.begin(), bones.end(), [](Rigidbody* rb) { return rb->IsSleeping(); });
  };
  int frames = 0;
  // The limit is 480 frames, eight seconds at 60 frames a second.
  while (!asleep() && frames < 8 * 60) {
    app.Frame();
    ++frames;
  }
  ASSERT_TRUE(asleep()) << "still stirring after " << frames / 60.0f << " s";
  // Two more seconds show that the sleep lasts and that contacts between the bodies do not wake
  // them.
  app.RunFor(2.0f);
  EXPECT_TRUE(asleep()) << "they stay at rest";

  // A shot's push still moves a body at rest.
  Vector3 before = chest->position();
  // A sleeping body has to wake by itself when an impulse arrives; nothing here wakes it first.
  chest->AddForce({0, 0, -60}, ForceMode::Impulse);
  app.RunFrames(10);
  EXPECT_FALSE(chest->IsSleeping());
  EXPECT_GT(Vector3::Distance(chest->position(), before), 0.05f);
}

}  // namespace
}  // namespace sl::aitest
