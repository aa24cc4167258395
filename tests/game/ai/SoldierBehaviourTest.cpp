// Soldiers from the content's template and state graph in a small level, played headless.
#include "AiFixture.h"
#include "engine/content/AssetCache.h"
#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/ui/Image.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/RectTransform.h"
#include "game/ai/AlertManagement.h"
#include "game/ai/HealthBillboardManager.h"

namespace sl::aitest {
namespace {

// Plays the content's soldier prefab and its state graph in a small level, so the template, the AI
// assets and the components are tried together. A test places the player first, because
// FromTemplate aims the new soldier at it, then adds covers, builds the navigation and creates
// soldiers. After that it runs frames and reads the outcome from outside: the path of the current
// state asset, the health bar, the hits on the player or the direction a soldier faces.
constexpr int kContentCover = 10;  // the cover layer of the content's soldier stats

struct Behaviour : AiLevel {
  AlertManagement* alerts = nullptr;
  void SetUp() override {
    // The types are registered before a test loads the prefab, whose parts include UI such as the
    // health bar.
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterAudioTypes();
    // The soldier picks this stored value up as its GunShotErrorRate, which the first test reads
    // back as 0.01.
    PlayerPrefs::SetFloat("GunShotErrorRate_firebase", 0.01f);
    GameObject* gc = GameObject::Create("GameController");
    gc->SetTag("GameController");
    alerts = gc->AddComponent<AlertManagement>();
    alerts->alertRadius = 25.0f;
    Floor(90.0f);
  }
  // Needs Player() to have been called, since it reads the player's transform. Gives null when the
  // template does not load or cannot be instantiated.
  StateController* FromTemplate(const Vector3& feet, float yaw) {
    std::shared_ptr<Template> t = Content::LoadTemplate("prefabs/Soldier.json");
    EXPECT_NE(t, nullptr);
    if (!t) return nullptr;
    // The player is named before the soldier's first frame, as the spawner does.
    GameObject* go = t->Instantiate(feet, Quaternion::Euler(0, yaw, 0));
    if (!go) return nullptr;
    auto* c = go->GetComponent<StateController>();
    c->aimTarget = player->transform();
    return c;
  }
  // Gives the cosine of the angle between the soldier's forward direction and the way to `at`: 1
  // is straight towards it, 0 sideways, -1 directly away. Heights are dropped first, so a raised
  // point does not lower the result.
  static float Facing(StateController* s, const Vector3& at) {
    Vector3 to = at - s->transform()->position();
    to.y = 0;
    Vector3 f = s->transform()->forward();
    f.y = 0;
    return Vector3::Dot(f.normalized(), to.normalized());
  }
};

TEST_F(Behaviour, TheTemplateBuildsAWholeSoldier) {
  Player({0, 6, 40});
  BuildNav();
  StateController* s = FromTemplate({0, 0, 0}, 0);
  ASSERT_NE(s, nullptr);
  GameObject* go = s->gameObject();
  EXPECT_TRUE(go->CompareTag("Enemy"));
  ASSERT_NE(s->currentState, nullptr);
  EXPECT_EQ(AssetCache::Main().PathOf(s->currentState.get()), "ai/states/Patrol.json");
  EXPECT_NE(s->remainState, nullptr);
  EXPECT_EQ(s->magBullets, 30);
  EXPECT_FLOAT_EQ(s->nearRadius, 7.0f);
  EXPECT_FLOAT_EQ(s->GunShotErrorRate, 0.01f);
  EXPECT_TRUE(s->enemyAnimation->gunMuzzle);
  EnemyHealth* h = go->GetComponent<EnemyHealth>();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->hud);
  EXPECT_TRUE(h->healthBar);
  EXPECT_TRUE(h->healthUI);
  EXPECT_GT(h->originalBarScale, 0.0f);
  EXPECT_TRUE(h->weapon);
  EXPECT_TRUE(h->Shadow);
  EXPECT_NE(BoneCollider(s, HumanBodyBones::Head), nullptr);
  EXPECT_NE(go->GetComponent<Animator>()->GetBoneTransform(HumanBodyBones::Head), nullptr);
  GameObject* copy = Object::Instantiate(go);
  EXPECT_EQ(copy->GetComponentsInChildren<HealthBillboardManager>(true).size(), 1u) << "a copy keeps one bar";
  // Two soldiers share their decisions and actions.
  StateController* other = FromTemplate({4, 0, 0}, 0);
  // Both soldiers point at the same state object, so whatever belongs to one soldier must be kept
  // on its controller and not in a state, decision or action.
  EXPECT_EQ(other->currentState, s->currentState);
}

TEST_F(Behaviour, AHitShowsTheBarAndItsWidthFollowsHealth) {
  Player({0, 6, 40});
  BuildNav();
  StateController* s = FromTemplate({0, 0, 0}, 0);
  EnemyHealth* h = s->GetComponent<EnemyHealth>();
  app.Frame();
  EXPECT_FALSE(h->hud->gameObject()->activeSelf()) << "hidden until a hit";
  h->TakeDamage({}, {0, 0, 1}, 25.0f, BoneCollider(s, HumanBodyBones::Chest), nullptr);
  EXPECT_TRUE(h->hud->gameObject()->activeSelf());
  // One hit of 25 leaves three quarters of the health, and so three quarters of the bar's original
  // width.
  EXPECT_FLOAT_EQ(h->healthBar->sizeDelta.x, 0.75f * h->originalBarScale);
  app.RunFor(0.8f);
  h->TakeDamage({}, {0, 0, 1}, 25.0f, BoneCollider(s, HumanBodyBones::Chest), nullptr);
  // This is 0.9 s after the second hit but 1.7 s after the first. A bar timed from the first hit
  // would already be fading. The later checks fall at 1.5 s and 2.1 s after the second hit.
  app.RunFor(0.9f);
  EXPECT_TRUE(h->hud->gameObject()->activeSelf()) << "solid for a second after the last hit";
  EXPECT_FLOAT_EQ(h->healthUI->hud->color.a, h->healthUI->originalColor.a);
  app.RunFor(0.6f);
  EXPECT_TRUE(h->hud->gameObject()->activeSelf());
  EXPECT_LT(h->healthUI->hud->color.a, h->healthUI->originalColor.a) << "fading";
  app.RunFor(0.6f);
  EXPECT_FALSE(h->hud->gameObject()->activeSelf()) << "gone two seconds after the last hit";
}

TEST_F(Behaviour, ASoldierThatSeesThePlayerTakesCoverAndFiresBursts) {
  Player({0, 6, 45});
  GameObject* crate = Cover({1, 0.6f, 10}, {2.5f, 1.2f, 1}, kContentCover);
  Cover({-12, 0.6f, 14}, {2.5f, 1.2f, 1}, kContentCover);
  BuildNav();
  StateController* s = FromTemplate({0, 0, 0}, 0);
  ASSERT_NE(s, nullptr);
  bool tookCover = false, attacked = false;
  float firstHitAt = -1.0f;
  // Runs for at most 2400 frames, 40 seconds at 60 a second, and stops early at the sixth hit.
  for (int frame = 0; frame < 60 * 40 && playerHealth->hits < 6; ++frame) {
    app.Frame();
    const std::string state = AssetCache::Main().PathOf(s->currentState.get());
    // Being in the state is not enough: the soldier may still be on its way there, so it must also
    // be crouching.
    if (state == "ai/states/TakeCover.json" && s->Crouching()) tookCover = true;
    if (state == "ai/states/Attack.json") attacked = true;
    if (playerHealth->hits > 0 && firstHitAt < 0) firstHitAt = Time::time;
  }
  EXPECT_TRUE(tookCover);
  EXPECT_TRUE(attacked);
  EXPECT_EQ(s->coverHash, crate->GetHashCode()) << "the cover between it and the player";
  EXPECT_GE(playerHealth->hits, 6);
  EXPECT_LT(playerHealth->health, 100.0f);
  // The soldier has to be at the spot it claimed, not merely hold a claim on it.
  EXPECT_LT(Vector3::Distance(s->transform()->position(), s->CoverSpot()), 1.0f);
  EXPECT_GT(firstHitAt, 0.0f);
}

TEST_F(Behaviour, SoldiersNearAShotTurnTowardsItAboutASecondLater) {
  Player({0, 6, -60});
  BuildNav();
  // They face away from the shot, which comes from behind a wall of sight.
  StateController* a = FromTemplate({-3, 0, 0}, 0);
  StateController* b = FromTemplate({3, 0, 2}, 20);
  StateController* farAway = FromTemplate({30, 0, 30}, 0);
  // With no perception radius the player cannot be what turns them, so a turn must come from the
  // shot.
  a->perceptionRadius = b->perceptionRadius = farAway->perceptionRadius = 0.0f;
  const Vector3 shot{0, 1.5f, -15};
  app.RunFrames(5);
  // Checks the starting point: without it, the later turn would prove nothing.
  ASSERT_LT(Facing(a, shot), 0.0f);
  // The shot is about 15 from `a` and 17 from `b`, inside the alert radius of 25, and about 54
  // from `farAway`.
  alerts->RootAlertNearby(shot);
  app.RunFor(0.5f);
  EXPECT_LT(Facing(a, shot), 0.0f) << "not yet heard";
  app.RunFor(3.0f);
  // A cosine of 0.9 means facing within about 26 degrees of the shot.
  EXPECT_GT(Facing(a, shot), 0.9f);
  EXPECT_GT(Facing(b, shot), 0.9f);
  EXPECT_LT(Facing(farAway, shot), 0.0f) << "beyond the alert radius";
}

}  // namespace
}  // namespace sl::aitest
