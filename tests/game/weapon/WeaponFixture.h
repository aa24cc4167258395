#pragma once
// Small worlds for the weapon tests: a headless application over a throw-away data folder,
// templates from inline JSON, a damage recorder, and a player rig with the rifle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/RegisterAnimationTypes.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/content/ContentDocument.h"
#include "engine/content/ContentFieldKinds.h"
#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/input/RegisterInputTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/Text.h"
#include "game/ai/RegisterAiTypes.h"
#include "game/weapon/PlayerCheck.h"
#include "game/mission/SimplePlayerHealth.h"
#include "game/shop/RegisterShopTypes.h"
#include "game/weapon/BulletPoll.h"
#include "game/weapon/HealthManager.h"
#include "game/weapon/HitCheck.h"
#include "game/weapon/PlayerShooting.h"
#include "game/weapon/RegisterWeaponTypes.h"
#include "game/weapon/ShotHearing.h"
#include "game/weapon/SniperScriptLPFP.h"
#include "tests/game/GameFixture.h"

namespace sl::game::test {

// Every hit it takes, in order.
class DamageLog : public HealthManager {
  SL_OBJECT(DamageLog, HealthManager)

 public:
  struct Hit {
    Vector3 location, direction;
    float damage;
    Collider* bodyPart;
    GameObject* origin;
  };
  std::vector<Hit> hits;
  float total() const {
    float t = 0.0f;
    for (auto& h : hits) t += h.damage;
    return t;
  }
  void TakeDamage(const Vector3& location, const Vector3& direction, float damage, Collider* bodyPart,
                  GameObject* origin) override {
    hits.push_back({location, direction, damage, bodyPart, origin});
  }
};
inline void DamageLog::Reflect(TypeBuilder<DamageLog>&) {}

// Hears the shots and blasts, as the soldiers' alert manager does.
class Ear : public Component, public ShotHearing {
  SL_OBJECT(Ear, Component)

 public:
  std::vector<Vector3> heard;   // where each shot or blast was heard
  std::vector<bool> blasts;     // which of them were blasts
  void RootAlertNearby(Vector3 p) override {
    heard.push_back(p);
    blasts.push_back(false);
  }
  void BlastNearby(Vector3 p) override {
    heard.push_back(p);
    blasts.push_back(true);
  }
};
inline void Ear::Reflect(TypeBuilder<Ear>&) {}

class WeaponTest : public sl::test::GameFixture {
 protected:
  WeaponTest() {
    Paths::SetContentDir(SCOPELINE_CONTENT_DIR);
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterAnimationTypes();
    RegisterAudioTypes();
    RegisterUiTypes();
    RegisterInputTypes();
    RegisterWeaponTypes();
    // The player template also carries the health of the mission room and the holders of the shop
    // and soldier rooms.
    ContentFieldKinds::RegisterObjectType<SimplePlayerHealth>();
    RegisterShopTypes();
    RegisterAiTypes();
    Time::timeScale = 1.0f;
  }
  ~WeaponTest() override { Time::timeScale = 1.0f; }

  // A template from JSON text (kept alive by the test).
  std::shared_ptr<Template> MakeTemplate(const std::string& json) {
    std::string error;
    auto doc = ContentDocument::Parse(json, error);
    EXPECT_TRUE(doc) << error;
    auto t = std::make_shared<Template>("test/T" + std::to_string(templates_.size()) + ".json", doc);
    templates_.push_back(t);
    return t;
  }

  // An effect template that leaves an object with that name.
  std::shared_ptr<Template> Marker(const std::string& name) { return MakeTemplate(R"({"name": ")" + name + R"("})"); }

  // The rifle's bullet: a small fast sphere with BulletScript, on the layer ray casts ignore so
  // that the aim ray never strikes the player's own bullets.
  std::shared_ptr<Template> BulletTemplate(const std::string& extraFields = "") {
    return MakeTemplate(R"({"name": "Bullet", "layer": 2, "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.05}},
        {"type": "Rigidbody", "fields": {"useGravity": false, "mass": 0.02}},
        {"type": "BulletTrace"},
        {"type": "BulletScript", "fields": {)" + extraFields + R"(}}]})");
  }

  // A box collider with a tag, facing the origin down +z.
  GameObject* Wall(const std::string& name, const Vector3& pos, const std::string& tag = "Untagged",
                   const Vector3& size = Vector3(4, 4, 0.5f)) {
    GameObject* go = GameObject::Create(name);
    go->SetTag(tag);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }

  // A hit zone on a new collider owned by a new damage log.
  DamageLog* Zone(const std::string& name, const Vector3& pos, const std::string& tag, bool ufo,
                  HitCheck** zoneOut = nullptr) {
    GameObject* body = GameObject::Create(name + " Body");
    auto* log = body->AddComponent<DamageLog>();
    GameObject* go = Wall(name, pos, tag, Vector3(1, 2, 1));
    auto* zone = go->AddComponent<HitCheck>();
    zone->healthManager = log;
    zone->Ufo = ufo;
    if (zoneOut) *zoneOut = zone;
    return log;
  }

  // The player rig: body (tagged "Player", capsule), pivot, main camera (the shot origin), weapon
  // camera, PlayerShooting, a bullet pool and the rifle with its animator and HUD.
  struct Rig {
    GameObject* body;
    Transform* pivot;
    Camera* main;
    Camera* gun;
    PlayerShooting* shooting;
    SniperScriptLPFP* rifle;
    BulletPoll* pool;
    Image* crossHair;
    Image* ring;
    Image* scope;
    Text* weaponText;
    Text* ammoText;
    Text* timescaleText;
  };
  Rig MakeRig(int poolSize = 5, int magazine = 6) {
    Rig r{};
    r.body = GameObject::Create("Player");
    r.body->SetTag("Player");
    r.body->SetLayer(11);
    r.body->transform()->SetPosition(Vector3(0, 1.6f, 0));
    auto* capsule = r.body->AddComponent<CapsuleCollider>();
    (void)capsule;
    r.pivot = GameObject::Create("Pivot", r.body->transform())->transform();
    GameObject* cam = GameObject::Create("Main Camera", r.pivot);
    cam->SetTag("MainCamera");
    r.main = cam->AddComponent<Camera>();
    r.main->fieldOfView = 40.0f;
    GameObject* gunCam = GameObject::Create("Weapon Camera", cam->transform());
    r.gun = gunCam->AddComponent<Camera>();
    r.gun->fieldOfView = 40.0f;
    GameObject* muzzle = GameObject::Create("Bullet Spawn", cam->transform());
    muzzle->transform()->SetLocalPosition(Vector3(0, 0, 0.6f));

    GameObject* poolGo = GameObject::Create("Bullets");
    r.pool = poolGo->AddComponent<BulletPoll>();
    r.pool->obnjectToPool = BulletTemplate();
    r.pool->amountToPool = poolSize;

    r.shooting = r.body->AddComponent<PlayerShooting>();
    r.shooting->shotOrigin = cam->transform();

    auto hud = [](const std::string& n) { return GameObject::Create(n)->AddComponent<Image>(); };
    auto text = [](const std::string& n) { return GameObject::Create(n)->AddComponent<Text>(); };
    r.crossHair = hud("CrossHair");
    r.ring = hud("CrossHairCount");
    r.scope = hud("Scope");
    r.weaponText = text("Weapon Name");
    r.ammoText = text("Ammo");
    r.timescaleText = text("Time Scale");

    // The rifle's object starts inactive so that its Awake sees the fields set.
    GameObject* arms = GameObject::Create("Arms", gunCam->transform());
    arms->SetActive(false);
    auto* anim = arms->AddComponent<Animator>();
    EXPECT_TRUE(anim->SetControllerPath("animators/rifle.json"));
    r.rifle = arms->AddComponent<SniperScriptLPFP>();
    SniperScriptLPFP& s = *r.rifle;
    s.Parrent = r.body->transform();
    s.Child = r.pivot;
    s.playerShooting = r.shooting;
    s.gunCamera = r.gun;
    s.MainCamera = r.main;
    s.bulletSpawnPoint = muzzle->transform();
    s.ammo = magazine;
    s.fireRate = 2.0f;
    s.fireAimRate = 4.0f;
    s.autoReload = false;
    s.weaponName = "M24";
    s.CrossHair = r.crossHair;
    s.CrossHairCount = r.ring;
    s.Scope = r.scope;
    s.currentWeaponText = r.weaponText;
    s.currentAmmoText = r.ammoText;
    s.timescaleText = r.timescaleText;
    arms->SetActive(true);
    return r;
  }

  // Scripted hands: each call takes effect at the next frame's input update.
  void Press(KeyCode k) { InputScript::Live().Press(k); }
  void Release(KeyCode k) { InputScript::Live().Release(k); }
  void PressButton(const std::string& b) { InputScript::Live().PressButton(b); }
  void ReleaseButton(const std::string& b) { InputScript::Live().ReleaseButton(b); }
  // Down for one frame, up in the next; returns after the frame of the release.
  void Tap(KeyCode k) {
    Press(k);
    app->Frame();
    Release(k);
    app->Frame();
  }
  void TapButton(const std::string& b) {
    PressButton(b);
    app->Frame();
    ReleaseButton(b);
    app->Frame();
  }

  // Runs frames until the game clock has passed t (scaled seconds since the start).
  void RunUntil(float t) {
    while (Time::time < t) app->Frame();
  }

 private:
  std::vector<std::shared_ptr<Template>> templates_;
};

}  // namespace sl::game::test
