// The animation driver: turning, the pending aim and the spine limit.
#include "AiFixture.h"

namespace sl::aitest {
namespace {

// These tests run the frame loop on one soldier and watch its animation driver turn the body, hold
// back a pending aim and lower the gun when the spine cannot follow. The tests feed it through the
// StateController (personalTarget, focusSight, SetAiming) and read the result from Aiming() and
// the body's rotation. The mesh is built before the soldier is created, and the soldier is created
// before its driver is fetched.
struct Driver : AiLevel {
  StateController* soldier = nullptr;
  EnemyAnimation* anim = nullptr;
  void SetUp() override {
    Floor();
    BuildNav();
    Player({0, 0, 20});
    soldier = Soldier({0, 0, 0});
    anim = soldier->enemyAnimation.get();
  }
};

TEST_F(Driver, CreationFindsTheGunAndFreezesTheRagdoll) {
  ASSERT_TRUE(anim->gunMuzzle);
  EXPECT_EQ(anim->gunMuzzle->gameObject()->name(), "muzzle");
  EXPECT_TRUE(anim->hips);
  EXPECT_FALSE(soldier->nav->updateRotation) << "the driver turns the body";
  for (Rigidbody* rb : soldier->GetComponentsInChildren<Rigidbody>(true)) EXPECT_TRUE(rb->isKinematic());
}

TEST_F(Driver, StandingStillWithoutFocusKeepsTheFacing) {
  const Quaternion before = soldier->transform()->rotation();
  app.RunFrames(30);
  EXPECT_EQ(anim->angularSpeed, 0.0f);
  EXPECT_LT(Quaternion::Angle(before, soldier->transform()->rotation()), 0.5f);
}

TEST_F(Driver, APendingAimIsReleasedOnlyWhenFacingTheTargetWhileFocused) {
  soldier->personalTarget = {20, 1, 0};  // off to the right
  soldier->focusSight = true;
  anim->ActivatePendingAim();
  app.Frame();
  EXPECT_FALSE(soldier->Aiming()) << "not facing yet";
  EXPECT_GT(anim->angularSpeed, 0.0f) << "a turn to the right";
  // The turn takes several frames; the cap of 180, three seconds at 60 frames a second, ends the
  // loop if the aim is never released.
  for (int i = 0; i < 180 && !soldier->Aiming(); ++i) app.Frame();
  EXPECT_TRUE(soldier->Aiming());
  EXPECT_FALSE(anim->pendingAim);
  EXPECT_LT(Vector3::Angle(soldier->transform()->forward(), {1, 0, 0}), 6.0f);

  soldier->SetAiming(false);
  // The body already faces the target here, so missing focus is the one thing that can hold the
  // aim back.
  soldier->focusSight = false;
  anim->ActivatePendingAim();
  app.RunFrames(10);
  EXPECT_FALSE(soldier->Aiming()) << "without focus the aim stays pending";
}

TEST_F(Driver, TheGunGoesDownForASecondWhenTheTargetIsFarBeyondTheSpine) {
  soldier->personalTarget = {0, 1, 20};
  soldier->SetAiming(true);
  app.RunFrames(30);
  ASSERT_TRUE(soldier->Aiming());
  EXPECT_LT(anim->currentAimAngleGap, 30.0f);
  // The body turns away; the aim it last held is now far behind it.
  soldier->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
  int frames = 0;
  while (soldier->Aiming() && frames < 10) {
    // Set again before each frame, because the driver would otherwise turn the body back towards
    // the target and close the gap.
    soldier->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    app.Frame();
    ++frames;
  }
  ASSERT_FALSE(soldier->Aiming()) << "lowered within a few frames";
  EXPECT_LE(frames, 3);
  // The two waits add up to 1.1 seconds and straddle the one-second mark: still down at 0.9, up
  // again after it.
  app.RunFor(0.9f);
  EXPECT_FALSE(soldier->Aiming());
  app.RunFor(0.2f);
  EXPECT_TRUE(soldier->Aiming()) << "raised again after one second";
}

TEST_F(Driver, ASmallTurnPastTheSpineFreezesWithoutLowering) {
  soldier->personalTarget = {0, 1, 20};
  soldier->SetAiming(true);
  app.RunFrames(30);
  soldier->personalTarget = {20, 1, 0.5f};  // about 65 degrees beyond what the spine follows
  app.RunFrames(60);
  EXPECT_TRUE(soldier->Aiming());
  // The spine's last rotation stays within reach of the hips although the target lies almost 89
  // degrees to the side.
  EXPECT_LE(Quaternion::Angle(anim->lastRotation, anim->hips->rotation()), 62.0f);
}

TEST_F(Driver, NoRootMotionWhilePaused) {
  soldier->nav->SetDestination({0, 0, 10});
  soldier->nav->speed = 2.0f;
  app.RunFrames(60);
  // Taken after a second of walking, so the pause is tested on a soldier known to be moving.
  const Vector3 moving = soldier->transform()->position();
  EXPECT_GT(moving.z, 0.2f);
  Time::timeScale = 0.0f;
  app.RunFrames(30);
  EXPECT_LT(Vector3::Distance(moving, soldier->transform()->position()), 0.01f);
}

}  // namespace
}  // namespace sl::aitest
