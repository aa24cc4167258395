// Aliens run for their ship one at a time and board it along its line; zombies die once however
// many blast hits land together; wounds flinch and only deaths play dead.
#include "CharacterFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/ai/UFOLine.h"
#include "game/ai/UfoHealth.h"
#include "game/ai/ZombiHealth.h"
#include "game/progress/GameManager.h"
#include "game/weapon/AICharacterControl.h"
#include "game/weapon/AutoTarget.h"

namespace sl::aitest {
namespace {

struct Otherworldly : Characters {
  void SetUp() override {
    Characters::SetUp();
    // The flag is static and outlives the level, so it is cleared here and again in TearDown;
    // otherwise one test's outcome would reach the next.
    GameManager::isGameOver = false;
    approach = GameObject::Create("Approach Point")->transform();
    approach->SetPosition({20, 0, 0});
    director->ufoPoint = approach;
    lineEnd = GameObject::Create("Line End")->transform();
    lineEnd->SetPosition({20, 12, 0});
    director->ufoLineEnd = lineEnd;
  }
  void TearDown() override { GameManager::isGameOver = false; }
  UfoHealth* Alien(const Vector3& feet, const std::string& prefab = "prefabs/Alien.json") {
    GameObject* go = Make(prefab, feet);
    return go ? go->GetComponent<UfoHealth>() : nullptr;
  }
  // What the visible bullet does on an alien's zone.
  static void Bullet(UfoHealth* alien, HumanBodyBones bone) {
    // Bone gives null when the character has no animator, no such bone or no collider on it. The
    // assertion then leaves this helper but not the test that called it.
    Collider* c = Bone(alien->gameObject(), bone);
    ASSERT_NE(c, nullptr);
    c->GetComponent<HitCheck>()->HitCallbackUfo();
  }
  // Reads the flag on the alien's UFOLine, so the alien must still have that component.
  static bool Fleeing(UfoHealth* alien) { return alien->GetComponent<UFOLine>()->Run; }
  // A box trigger with that tag.
  static GameObject* Trigger(const std::string& tag, const Vector3& centre) {
    GameObject* go = GameObject::Create(tag);
    go->SetTag(tag);
    go->SetLayer(2);
    go->transform()->SetPosition(centre);
    auto* box = go->AddComponent<BoxCollider>();
    // The box reaches 1.5 units each way from its centre, so one centred 1.5 above the floor spans
    // heights 0 to 3 and takes in a character standing there.
    box->SetSize({3, 3, 3});
    box->SetIsTrigger(true);
    return go;
  }
  Transform* approach = nullptr;
  Transform* lineEnd = nullptr;
};

TEST_F(Otherworldly, OneAlienFleesAtATimeAndOnlyItsDeathFreesTheFlight) {
  UfoHealth* first = Alien({0, 0, 0});
  UfoHealth* second = Alien({4, 0, 0});
  UfoHealth* third = Alien({-4, 0, 0});
  ASSERT_TRUE(first && second && third);
  Bullet(first, HumanBodyBones::Chest);
  EXPECT_FALSE(first->dead);
  EXPECT_TRUE(Fleeing(first));
  EXPECT_EQ(director->fleeing.get(), first->gameObject());
  AutoTarget* steer = first->GetComponent<AutoTarget>();
  ASSERT_EQ(steer->autotarget.size(), 1u);
  EXPECT_EQ(steer->autotarget[0].get(), approach) << "it heads for the ship";
  EXPECT_EQ(first->GetComponent<AICharacterControl>()->target.get(), approach);

  // The slot is held by the first alien, so this wound raises the alert and does nothing to the
  // flight.
  Bullet(second, HumanBodyBones::Chest);
  EXPECT_FALSE(Fleeing(second)) << "a second wounded alien does not take the flight";
  EXPECT_EQ(director->fleeing.get(), first->gameObject());
  EXPECT_EQ(director->ufoAlerts, 2) << "every hit raises the alert";

  // Killing another alien leaves the fleeing one fleeing, and nobody else starts.
  for (int i = 0; i < 3; ++i) Bullet(second, HumanBodyBones::Head);
  EXPECT_TRUE(second->dead);
  EXPECT_EQ(director->fleeing.get(), first->gameObject());
  // Third is hit while the first still flees. It gets the same hit again after that alien's death,
  // and the difference between the two results is the freed slot.
  Bullet(third, HumanBodyBones::Chest);
  EXPECT_FALSE(Fleeing(third));

  // The fleeing alien's death frees the flight: the next alien hit runs.
  for (int i = 0; i < 3 && !first->dead; ++i) Bullet(first, HumanBodyBones::Head);
  EXPECT_TRUE(first->dead);
  EXPECT_EQ(director->fleeing.get(), nullptr);
  Bullet(third, HumanBodyBones::Chest);
  EXPECT_TRUE(Fleeing(third));
  // First and second died, one kill and one report each. Third was hit twice and adds nothing.
  EXPECT_EQ(scores->KillCount, 2);
  EXPECT_EQ(director->finisCount, 2);
}

TEST_F(Otherworldly, AnAlienKilledByItsFirstHitNeverFlees) {
  UfoHealth* alien = Alien({0, 0, 0});
  ASSERT_NE(alien, nullptr);
  Collider* chest = Bone(alien->gameObject(), HumanBodyBones::Chest);
  // The amount is passed in here instead of taken from the zone, so one body hit is enough to
  // kill. The wound and the death come in the same call, and the flight slot must stay empty.
  chest->GetComponent<HitCheck>()->HitCallback(chest->transform()->position(), {0, 0, 1}, 150.0f, chest);
  EXPECT_TRUE(alien->dead);
  EXPECT_EQ(director->fleeing.get(), nullptr);
  // The steering is looked for after half a second of frames, which gives its removal time to take
  // effect.
  app.RunFor(0.5f);
  EXPECT_FALSE(alien->GetComponent<AutoTarget>()) << "its steering went with its death";
}

TEST_F(Otherworldly, AHeadShotKillPlaysTheHeadShotSoundThenTheKillSound) {
  struct Case {
    const char* what;
    bool head;
    // The director adds to sounds on each call and to headSounds when the call's flag is true. So
    // 1 and 2 mean two calls, one with the flag and one without; 0 and 1 mean a single call
    // without it.
    int headSounds, sounds;
  } cases[] = {{"head", true, 1, 2}, {"body", false, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases share one director, so its counters start again from zero.
    director->killSounds = director->headKillSounds = 0;
    UfoHealth* alien = Alien({0, 0, 0});
    ASSERT_NE(alien, nullptr);
    Collider* part = Bone(alien->gameObject(), c.head ? HumanBodyBones::Head : HumanBodyBones::Chest);
    // A blast reaches the zone with the collider, so a head can count.
    part->GetComponent<HitCheck>()->HitCallback(part->transform()->position(), {0, 0, 1}, c.head ? 10.0f : 100.0f, part);
    EXPECT_TRUE(alien->dead);
    EXPECT_EQ(director->headKillSounds, c.headSounds);
    EXPECT_EQ(director->killSounds, c.sounds);
  }
}

TEST_F(Otherworldly, AWoundFlinchesAndOnlyADeathPlaysDead) {
  struct Case {
    const char* what;
    const char* prefab;
  } cases[] = {{"zombie", "prefabs/Zombie.json"}, {"alien", "prefabs/Alien.json"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* go = Make(c.prefab, {0, 0, 0});
    ASSERT_NE(go, nullptr);
    app.Frame();
    Animator* anim = go->GetComponent<Animator>();
    // Ten points on the chest only wound, while the same ten on an alien's head kill it in the
    // test above.
    Hit(go, HumanBodyBones::Chest, 10.0f);
    EXPECT_FALSE(anim->GetBool("Dead"));
    app.RunFor(0.1f);
    // The flinch plays on layer 3 while the death state is looked for on layer 0, so the two are
    // checked apart.
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(3).IsName("Hit")) << "the hit layer flinches";
    EXPECT_FALSE(anim->GetCurrentAnimatorStateInfo(0).IsName("Death"));
    Object::DestroyImmediate(go);
  }
}

TEST_F(Otherworldly, SeveralBlastHitsOnAZombieInOneFrameCountOneKill) {
  GameObject* zombie = Make("prefabs/Zombie.json", {0, 0, 0});
  ASSERT_NE(zombie, nullptr);
  // An ObjectRef turns false once its component is destroyed, which a raw pointer could not show.
  ObjectRef<ZombiHealth> health = zombie->GetComponent<ZombiHealth>();
  // Three fatal amounts land with no frame between them, so the zombie's components may not be
  // gone yet when the later ones arrive. The counts must still stop at one.
  for (HumanBodyBones bone : {HumanBodyBones::Chest, HumanBodyBones::Hips, HumanBodyBones::LeftUpperLeg})
    Hit(zombie, bone, 100.0f);
  EXPECT_EQ(scores->KillCount, 1);
  EXPECT_EQ(director->finisCount, 1);
  EXPECT_EQ(director->killSounds, 1);
  app.Frame();
  EXPECT_FALSE(health) << "its health goes with its death";
}

TEST_F(Otherworldly, TheFleeingAlienBoardsAlongTheLineAndItsEscapeKillsThePlayer) {
  // Raised by 1.5 so that the three-unit box stands on the floor and the walking alien enters it.
  Trigger("UFOLINE", approach->position() + Vector3{0, 1.5f, 0});
  Trigger("UFOLINEEND", lineEnd->position());
  // Six units short of the approach point, so it has to walk before it can board.
  UfoHealth* alien = Alien(approach->position() + Vector3{0, 0, -6});
  ASSERT_NE(alien, nullptr);
  // Despite its name this works as the length of the glide, not a rate: the next test sets it to 0
  // and the alien arrives within one frame, where a rate of 0 would never move it.
  alien->GetComponent<UFOLine>()->speed = 4.0f;
  Bullet(alien, HumanBodyBones::Chest);
  ASSERT_TRUE(Fleeing(alien));
  // It walks to the approach point, waits a second there, then glides up the line.
  for (int i = 0; i < 60 * 30 && alien->transform()->position().y < 1.0f; ++i) app.Frame();
  EXPECT_GT(alien->transform()->position().y, 1.0f) << "it left the ground along the line";
  EXPECT_FALSE(alien->GetComponent<AICharacterControl>()->enabled()) << "it no longer walks";
  // At most 360 frames, ending early once the alien is switched off. The limit keeps a glide that
  // never arrives from hanging the test.
  for (int i = 0; i < 60 * 6 && alien->gameObject()->activeSelf(); ++i) app.Frame();
  EXPECT_FALSE(alien->gameObject()->activeSelf()) << "gone aboard";
  EXPECT_EQ(level->playerKills, 1) << "the player dies, at full health";
  ASSERT_EQ(level->killTitles.size(), 1u);
  EXPECT_EQ(level->killTitles[0], "Alien escaped");
  EXPECT_EQ(director->alarms, 1);
  // An escape frees the flight slot just as a death does.
  EXPECT_EQ(director->fleeing.get(), nullptr);
}

TEST_F(Otherworldly, OnlyAFleeingAlienEscapesAndAGlideOfNoTimeArrivesAtOnce) {
  // Centred on the wanderer's own x and z, so the alien stands inside the end trigger from the
  // start and only its not fleeing keeps it in the level.
  GameObject* end = Trigger("UFOLINEEND", {0, 1.5f, -10});
  UfoHealth* wanderer = Alien({0, 0, -10});
  ASSERT_NE(wanderer, nullptr);
  app.RunFor(0.3f);
  EXPECT_TRUE(wanderer->gameObject()->activeSelf()) << "an alien that is not fleeing does not board";
  EXPECT_EQ(level->playerKills, 0);
  Object::DestroyImmediate(end);

  UFOLine* line = Alien({-10, 0, 0})->GetComponent<UFOLine>();
  line->speed = 0.0f;
  // Starts the glide by hand, with no wound and no walk to the approach point.
  line->OnStart();
  app.Frame();
  // From (-10, 0, 0) to (20, 12, 0) is about 32 units, covered in the single frame above.
  EXPECT_LT(Vector3::Distance(line->transform()->position(), lineEnd->position()), 1e-4f);
}

}  // namespace
}  // namespace sl::aitest
