// The Range scene from content: the player aims at a practice target through the scope, fires,
// and the visible bullet knocks the target down.
#include "WeaponFixture.h"
#include "engine/content/Content.h"
#include "engine/core/SceneManager.h"
#include "game/RegisterGameTypes.h"
#include "game/weapon/TargetScript.h"

namespace sl::game::test {
namespace {

class RangeTest : public WeaponTest {
 protected:
  RangeTest() {
    RegisterGameTypes();  // the range also has its time trial and its ambience
    EXPECT_TRUE(Content::Install(SCOPELINE_CONTENT_DIR));
    SceneManager::LoadScene("Range");
    app->RunFrames(2);  // the load happens at the end of the first; Start in the second
    player = GameObject::FindWithTag("Player");
  }

  // Turns the view towards a point with the look axes, as a hand on the drag area would, until
  // the shot ray points at it.
  bool AimAt(const Vector3& point, float tolerance, int maxFrames) {
    SniperScriptLPFP* rifle = player->GetComponentInChildren<SniperScriptLPFP>();
    Transform* origin = PlayerShooting::instance->shotOrigin.get();
    for (int i = 0; i < maxFrames; ++i) {
      Vector3 want = (point - origin->position()).normalized();
      Vector3 have = origin->forward();
      auto yawOf = [](const Vector3& v) { return Mathf::Rad2Deg * std::atan2(v.x, v.z); };
      auto pitchOf = [](const Vector3& v) { return Mathf::Rad2Deg * std::asin(Mathf::Clamp(v.y, -1.0f, 1.0f)); };
      float yaw = Mathf::DeltaAngle(yawOf(have), yawOf(want));
      float pitch = pitchOf(want) - pitchOf(have);
      if (std::fabs(yaw) < tolerance && std::fabs(pitch) < tolerance) {
        InputScript::Live().SetAxis("Mouse X", 0.0f).SetAxis("Mouse Y", 0.0f);
        app->Frame();
        return true;
      }
      // At most a few degrees a frame, at the sensitivity the rifle has now.
      const MouseLookClamp& look = rifle->mouseLook;
      float x = Mathf::Clamp(yaw * 0.5f, -3.0f, 3.0f) / look.XSensitivity;
      float y = Mathf::Clamp(pitch * 0.5f, -3.0f, 3.0f) / look.YSensitivity;
      InputScript::Live().SetAxis("Mouse X", x).SetAxis("Mouse Y", y);
      app->Frame();
    }
    return false;
  }

  GameObject* player = nullptr;
};

TEST_F(RangeTest, TheSceneHasThePlayerRifleAndTargets) {
  ASSERT_TRUE(player);
  EXPECT_EQ(player->layer(), 11);
  auto* rifle = player->GetComponentInChildren<SniperScriptLPFP>();
  ASSERT_TRUE(rifle);
  EXPECT_EQ(rifle->currentAmmo, 6);
  EXPECT_FLOAT_EQ(rifle->MainCamera->fieldOfView, 40.0f);
  ASSERT_TRUE(BulletPoll::SharedInstance);
  EXPECT_EQ(BulletPoll::SharedInstance->pooledObjects.size(), 12u);
  EXPECT_EQ(FindObjectsOfType<TargetScript>().size(), 6u);
}

TEST_F(RangeTest, AimingThroughTheScopeAndFiringKnocksTheTargetDownWithTheBullet) {
  ASSERT_TRUE(player);
  GameObject* target = GameObject::Find("Target 50");
  ASSERT_TRUE(target);
  TargetScript* plate = target->GetComponentInChildren<TargetScript>();
  ASSERT_TRUE(plate);
  Vector3 bull = plate->transform()->TransformPoint(Vector3(0, 0.72f, 0));

  app->RunFor(1.0f);
  PressButton("Fire2");
  ASSERT_TRUE(AimAt(bull, 0.05f, 600));
  app->RunFor(1.0f);  // the readiness ring fills
  auto* rifle = player->GetComponentInChildren<SniperScriptLPFP>();
  ASSERT_TRUE(rifle->isAiming);
  EXPECT_NEAR(rifle->MainCamera->fieldOfView, 20.0f, 0.1f);
  EXPECT_GE(rifle->readinessRing()->fillAmount, 1.0f);
  ASSERT_EQ(PlayerShooting::instance->aimCollider(), plate->GetComponent<Collider>()) << "the ray rests on the plate";

  Tap(KeyCode::Mouse0);
  EXPECT_EQ(rifle->currentAmmo, 5);
  EXPECT_FALSE(plate->isHit) << "the ray channel leaves practice targets to the bullet";
  app->RunFor(0.3f);  // 50 units at 400 units a second
  EXPECT_TRUE(plate->isHit);
  EXPECT_TRUE(plate->dead);
  app->RunFor(0.5f);
  EXPECT_FLOAT_EQ(plate->downAmount(), 1.0f);
  EXPECT_LT(plate->transform()->up().y, 0.05f) << "the plate lies flat";
  EXPECT_FALSE(GameObject::Find("Target 30")->GetComponentInChildren<TargetScript>()->isHit);
  app->RunFor(plate->raiseDelay);
  EXPECT_FALSE(plate->dead) << "it rises again";
}

}  // namespace
}  // namespace sl::game::test
