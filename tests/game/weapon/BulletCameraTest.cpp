// The final kill's bullet camera: it follows the bullet of the shot that killed, in slow
// motion, to where it strikes, and hands the view back; switched off, or for a kill without a
// bullet, it shows nothing.
#include "WeaponFixture.h"
#include "game/progress/PlayerSettings.h"
#include "game/weapon/BulletCamera.h"
#include "game/weapon/BulletTrace.h"

namespace sl::game::test {
namespace {

// The last enemy: its death asks for the bullet camera, as the director does at the final kill.
class LastEnemy : public HealthManager {
  SL_OBJECT(LastEnemy, HealthManager)

 public:
  bool played = false;
  void TakeDamage(const Vector3&, const Vector3&, float, Collider*, GameObject*) override {
    if (BulletCamera* cam = BulletCamera::instance.get()) played = cam->Play();
  }
};
inline void LastEnemy::Reflect(TypeBuilder<LastEnemy>&) {}

class BulletCameraTest : public WeaponTest {
 protected:
  BulletCameraTest() {
    GameObject* go = GameObject::Create("Bullet Camera");
    camera = go->AddComponent<Camera>();
    cam = go->AddComponent<BulletCamera>();
    cam->view = camera;
    cam->holdSeconds = 0.5f;
    // The last enemy, 60 units down the range.
    GameObject* body = GameObject::Create("Enemy");
    enemy = body->AddComponent<LastEnemy>();
    GameObject* zoneGo = Wall("Enemy Zone", Vector3(0, 1.6f, 60), "Enemy", Vector3(1, 2, 1));
    zoneGo->AddComponent<HitCheck>()->healthManager = enemy;
    Wall("Backstop", Vector3(0, 1.6f, 80), "Concrete", Vector3(20, 20, 1));
  }
  // One shot of the rifle: fire on the release of the button.
  void Fire() {
    Press(KeyCode::Mouse0);
    app->Frame();
    Release(KeyCode::Mouse0);
    app->Frame();
  }
  Camera* camera = nullptr;
  BulletCamera* cam = nullptr;
  LastEnemy* enemy = nullptr;
};

TEST_F(BulletCameraTest, TheFinalShotsBulletIsFollowedInSlowMotionToWhereItStrikesThenTheViewReturns) {
  Rig r = MakeRig();
  app->RunFor(0.6f);
  EXPECT_FALSE(camera->enabled()) << "off until asked";
  Fire();
  ASSERT_TRUE(enemy->played);
  ASSERT_TRUE(cam->playing());
  EXPECT_TRUE(camera->enabled());
  EXPECT_FLOAT_EQ(Time::timeScale, cam->timeScale);
  // Just behind the bullet once it is out past the rifle, looking the way it flies; the bullet
  // moves a little every frame, never in leaps.
  float behind = 0.0f, leap = 0.0f, last = -1.0f;
  int frames = 0;
  while (cam->playing() && frames < 600) {
    GameObject* bullet = BulletTrace::latest->gameObject();
    if (bullet->activeSelf()) {
      const float z = bullet->transform()->position().z;
      if (z > cam->startDistance + 0.6f) {
        EXPECT_LT(camera->transform()->position().z, z);
      }
      EXPECT_GT(camera->transform()->forward().z, 0.9f);
      // (the first frame still spends the time banked at normal speed)
      if (last >= 0.0f && frames > 2) leap = Mathf::Max(leap, z - last);
      last = z;
      behind = Mathf::Max(behind, z);
    }
    app->Frame();
    ++frames;
  }
  EXPECT_LT(leap, 1.5f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f) << "the physics step is normal again";
  EXPECT_FALSE(cam->playing());
  EXPECT_GT(behind, 40.0f) << "followed most of the way to the target";
  EXPECT_GT(frames, 60) << "slowed down: the flight of 0.15 s takes well over a second";
  EXPECT_FALSE(camera->enabled());
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
  (void)r;
}

TEST_F(BulletCameraTest, SwitchedOffOrWithoutABulletItShowsNothing) {
  Rig r = MakeRig();
  app->RunFor(0.6f);
  PlayerSettings::Set(Setting::BulletCamera, 0.0f);
  Fire();
  EXPECT_FALSE(enemy->played);
  EXPECT_FALSE(camera->enabled());
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);

  // Asked in a frame no bullet leaves the rifle (a grenade's kill, an empty pool).
  PlayerSettings::Set(Setting::BulletCamera, 1.0f);
  ASSERT_TRUE(cam->Play());
  app->Frame();
  EXPECT_FALSE(cam->playing());
  EXPECT_FALSE(camera->enabled());
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
  (void)r;
}

}  // namespace
}  // namespace sl::game::test
