// The body a character is built with: its tag on every object of the body, so that blasts and
// bullets find the character by what they strike, and an alien's bullet-only zones.
#include "AiFixture.h"
#include "game/weapon/GasTankScript.h"
#include "game/weapon/HitCheck.h"

namespace sl::aitest {
namespace {

// Builds characters from a CharacterBody, an Animator and an EnemyHealth, and checks the tags and
// hit zones their bodies end up with. Character fills in the fields on an inactive root and
// activates it last, and the tests then reach the bones through the animator or the transform
// tree. Blasts look for tags on the struck objects, so a body part without its character's tag
// would be missed.
struct Body : AiLevel {
  void SetUp() override {
    Floor();
    BuildNav();
    Player({0, 0, 30});
    Director();
    Counters();
  }
  // A character of the soldier's body with that tag on its root, built inactive then switched on.
  GameObject* Character(const std::string& tag, bool ufoZones = false) {
    GameObject* go = GameObject::Create("Character");
    go->SetActive(false);
    go->SetTag(tag);
    auto* body = go->AddComponent<CharacterBody>();
    body->character = "characters/soldier.json";
    body->ufoZones = ufoZones;
    // Both figures are set for soldiers too, but they count only with ufoZones on: the soldier's
    // head below keeps 30, not 100.
    body->ufoDamage = 35.0f;
    body->ufoHeadDamage = 100.0f;
    go->AddComponent<Animator>()->SetControllerPath("animators/soldier.json");
    go->AddComponent<EnemyHealth>();
    // Activation must come last, so that the components wake with the character file, zone
    // settings and controller path in place.
    go->SetActive(true);
    return go;
  }
  static void ExpectTagged(Transform* t, const std::string& tag) {
    // An expectation, not an assertion, so the walk goes on and names each object with a wrong
    // tag.
    EXPECT_EQ(t->gameObject()->tag(), tag) << t->gameObject()->name();
    for (Transform* child : t->children()) ExpectTagged(child, tag);
  }
};

TEST_F(Body, EveryObjectOfTheBodyCarriesTheCharactersTag) {
  for (const char* tag : {"Enemy", "UfoEnemy"}) {
    SCOPED_TRACE(tag);
    GameObject* go = Character(tag);
    // Without children the walk would see just the root, which Character tagged itself, and would
    // prove nothing.
    ASSERT_GT(go->transform()->childCount(), 0);
    ExpectTagged(go->transform(), tag);
    Object::DestroyImmediate(go);
  }
}

TEST_F(Body, AGasTankBurstHurtsACharacterThroughTheZonesOnItsBones) {
  GameObject* go = Character("Enemy");
  auto* health = go->GetComponent<EnemyHealth>();
  GameObject* tank = GameObject::Create("Tank");
  tank->SetTag("GasTank");
  // About 1.8 units from the character's feet, well inside the burst radius of 4 set below.
  tank->transform()->SetPosition({1.5f, 1.0f, 0});
  tank->AddComponent<BoxCollider>();
  auto* gas = tank->AddComponent<GasTankScript>();
  gas->radius = 4.0f;
  gas->damage = 2.0f;
  // Marks the tank as already struck, so its 0.05 s timer can run out within the half second that
  // follows.
  gas->isHit = true;
  gas->explosionTimer = 0.05f;
  app.RunFor(0.5f);
  EXPECT_LT(health->health, 100.0f) << "the blast found the bones by their tag";
}

TEST_F(Body, AnAliensZonesTakeOnlyTheBulletsDamageHeadAndBodyApart) {
  struct Case {
    const char* what;
    bool ufo;
    HumanBodyBones bone;
    float damage;
  } cases[] = {
      {"alien head", true, HumanBodyBones::Head, 100.0f},
      {"alien chest", true, HumanBodyBones::Chest, 35.0f},
      {"alien foot", true, HumanBodyBones::LeftFoot, 35.0f},
      {"soldier head", false, HumanBodyBones::Head, 30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* go = Character(c.ufo ? "UfoEnemy" : "Enemy", c.ufo);
    Transform* bone = go->GetComponent<Animator>()->GetBoneTransform(c.bone);
    ASSERT_NE(bone, nullptr);
    // The zone sits on the bone's own object, which is where a bullet's collider lookup ends.
    auto* zone = bone->gameObject()->GetComponent<HitCheck>();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->Ufo, c.ufo);
    EXPECT_FLOAT_EQ(zone->Damage, c.damage);
    Object::DestroyImmediate(go);
  }
}

}  // namespace
}  // namespace sl::aitest
