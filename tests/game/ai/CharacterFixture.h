#pragma once
// The content's civilians, zombies, aliens, gunmen and police, made from their templates in a
// small level with a director and a level controller stand-in on the "GameController" object.
#include <memory>
#include <string>

#include "AiFixture.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/RegisterUiTypes.h"
#include "game/weapon/HitCheck.h"
#include "game/weapon/RegisterWeaponTypes.h"

namespace sl::aitest {

struct Characters : AiLevel {
  MissionDirector* director = nullptr;
  game::test::ControllerDouble* level = nullptr;
  GameManager_Korvid* scores = nullptr;

  void SetUp() override {
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterAudioTypes();
    RegisterWeaponTypes();
    Floor(80.0f);
    BuildNav();
    Player({0, 0, 30});
    director = Director();
    level = game::test::OnGameController<game::test::ControllerDouble>("Level");
    level->Player = player;
    scores = Counters();
  }

  // A character from a content template, standing at feet.
  GameObject* Make(const std::string& prefab, const Vector3& feet) {
    std::shared_ptr<Template> t = Content::LoadTemplate(prefab);
    EXPECT_NE(t, nullptr) << prefab;
    GameObject* go = t ? t->Instantiate(feet, Quaternion::identity) : nullptr;
    EXPECT_NE(go, nullptr) << prefab;
    return go;
  }
  // The collider on one of a character's bones.
  static Collider* Bone(GameObject* character, HumanBodyBones bone) {
    Animator* a = character->GetComponent<Animator>();
    Transform* t = a ? a->GetBoneTransform(bone) : nullptr;
    return t ? t->gameObject()->GetComponent<Collider>() : nullptr;
  }
  // A hit through the zone on a bone, as the player's shot and the blasts deliver it.
  static void Hit(GameObject* character, HumanBodyBones bone, float damage) {
    Collider* c = Bone(character, bone);
    ASSERT_NE(c, nullptr);
    c->GetComponent<HitCheck>()->HitCallback(c->transform()->position(), {0, 0, -1}, damage, c);
  }
};

}  // namespace sl::aitest
