// The camera jolt, the orbit camera and the laser.
#include "WeaponFixture.h"
#include "engine/render/LineRenderer.h"
#include "game/weapon/CameraShake.h"
#include "game/weapon/ExplosionShake.h"
#include "game/weapon/LaserScript.h"
#include "game/weapon/RotateAroundCamera.h"

namespace sl::game::test {
namespace {

class ShakeTest : public WeaponTest {
 protected:
  // Frames from the call until the camera is back at rest.
  int FramesOfJolt(CameraShake* s) {
    // Counts the frames on which the camera is away from its rest position. The frame that ends
    // the jolt puts the camera back, so it is not counted. The limit of 120 frames keeps a jolt
    // that never ends from hanging the test.
    s->shakecamera();
    int moved = 0;
    for (int i = 0; i < 120 && s->shaketrue; ++i) {
      app->Frame();
      moved += !(s->transform()->localPosition() == s->originalPos);
    }
    EXPECT_TRUE(s->transform()->localPosition() == s->originalPos);
    return moved;
  }
};

TEST_F(ShakeTest, TheFirstJoltLastsItsSetDurationAndEveryLaterOneASixthOfASecond) {
  struct Case {
    float initial;
    int first, later;
  };
  // The duration is used up at 0.1 a frame, at 60 frames a second. A start of 0 gives no moved
  // frame and 0.5 gives five; after that it is reset to 1, which gives ten, a sixth of a second.
  for (Case c : {Case{0.0f, 0, 10}, Case{0.5f, 5, 10}}) {
    GameObject* cam = GameObject::Create("Camera");
    // A rest position other than zero, so a camera put back at the origin would be noticed.
    cam->transform()->SetLocalPosition(Vector3(1, 2, 3));
    auto* s = cam->AddComponent<CameraShake>();
    s->shakeDuration = c.initial;
    EXPECT_EQ(FramesOfJolt(s), c.first) << c.initial;
    EXPECT_FLOAT_EQ(s->shakeDuration, 1.0f);
    EXPECT_EQ(FramesOfJolt(s), c.later) << c.initial;
    EXPECT_GE(s->shakeAmount, 0.1f);
    EXPECT_LE(s->shakeAmount, 0.25f);
  }
}

TEST_F(ShakeTest, ASecondHitRestartsTheSizeButNotTheTimer) {
  auto* s = GameObject::Create("Camera")->AddComponent<CameraShake>();
  FramesOfJolt(s);  // the first, instant one
  s->shakecamera();
  // Six of the jolt's ten frames are gone when the second hit comes. Had the hit restarted the
  // timer, 11 frames would follow instead of 5.
  app->RunFrames(6);
  s->shakecamera();
  int more = 0;
  for (int i = 0; i < 60 && s->shaketrue; ++i, ++more) app->Frame();
  EXPECT_EQ(more, 5) << "4 frames of jolt left and the frame that ends it";
}

TEST_F(ShakeTest, AnExplosionShakesTheCameraLessTheFurtherAwayItIs) {
  struct Case {
    float distance;
    float amount;  // the jolt size it gives
  };
  GameObject* cam = GameObject::Create("Camera");
  auto* s = cam->AddComponent<CameraShake>();
  FramesOfJolt(s);  // past the first, instant jolt
  // Full strength inside the near radius of 8, nothing beyond the far radius of 160, and a
  // straight line between: at 84 it is (84 - 8) / 152 = half of the way, so half of 0.5.
  for (Case c : {Case{5.0f, 0.5f}, Case{84.0f, 0.25f}, Case{200.0f, 0.0f}}) {
    GameObject* fx = GameObject::Create("Explosion");
    // Kept inactive while it is placed and its fields are set, so the shake starts with these
    // values when the object is switched on below.
    fx->SetActive(false);
    fx->transform()->SetPosition(Vector3(0, 0, c.distance));
    auto* shake = fx->AddComponent<ExplosionShake>();
    shake->amount = 0.5f;
    shake->seconds = 0.5f;
    shake->nearRadius = 8.0f;
    shake->farRadius = 160.0f;
    EXPECT_FLOAT_EQ(shake->AmountAt(c.distance), c.amount);
    fx->SetActive(true);
    int moved = 0;
    float furthest = 0.0f;
    // 90 frames are three times the half second expected, so a shake that runs on too long shows
    // up in the count.
    for (int i = 0; i < 90; ++i) {
      app->Frame();
      float off = (cam->transform()->localPosition() - s->originalPos).magnitude();
      moved += off > 0.0f;
      furthest = std::max(furthest, off);
    }
    EXPECT_LE(furthest, c.amount + 1e-4f) << c.distance;
    EXPECT_EQ(moved > 0, c.amount > 0.0f) << c.distance;
    if (c.amount > 0.0f) {
      EXPECT_NEAR(moved, 30, 1) << "half a second of shaking";
    }
    Object::DestroyImmediate(fx);
  }
}

TEST_F(ShakeTest, AWeakerJoltDoesNotCutAStrongerOneShort) {
  auto* s = GameObject::Create("Camera")->AddComponent<CameraShake>();
  FramesOfJolt(s);
  s->Jolt(0.6f, 1.0f);
  // A second of jolt is 60 frames, so 54 are left after these, plus the one that ends it: the 55
  // below. Taking over the weaker jolt's 0.2 s would stop it after about 12.
  app->RunFrames(6);
  s->Jolt(0.1f, 0.2f);
  EXPECT_FLOAT_EQ(s->shakeAmount, 0.6f);
  int more = 0;
  for (int i = 0; i < 120 && s->shaketrue; ++i, ++more) app->Frame();
  EXPECT_NEAR(more, 55, 1) << "the first jolt's second runs out";
}

class OrbitTest : public WeaponTest {
 protected:
  // The target stands off the origin, so orbiting the origin instead of the target would show up
  // in the distances.
  OrbitTest() {
    GameObject* t = GameObject::Create("Target");
    t->transform()->SetPosition(Vector3(2, 0, 2));
    target = t->transform();
    GameObject* rig = GameObject::Create("Orbit");
    GameObject::Create("Cam", rig->transform())->AddComponent<Camera>();
    orbit = rig->AddComponent<RotateAroundCamera>();
    orbit->target = target;
    app->Frame();
  }
  Transform* target;
  RotateAroundCamera* orbit;
};

TEST_F(OrbitTest, ZoomStopsAtItsLimits) {
  // Far more than the range between the two limits, so one frame is enough to run into the stop.
  InputScript::Live().Scroll(-200);
  app->Frame();
  EXPECT_FLOAT_EQ(orbit->distance, 15.0f);
  InputScript::Live().Scroll(200);
  app->Frame();
  EXPECT_FLOAT_EQ(orbit->distance, 0.5f);
  EXPECT_NEAR(Vector3::Distance(orbit->transform()->position(), target->position()), 0.5f, 1e-3f);
}

TEST_F(OrbitTest, WithoutControlItStillFollowsAndDecaysButIgnoresInput) {
  orbit->velocityX = 10.0f;
  orbit->SetControllable(false);
  // All the inputs arrive together, so the unchanged distance and target show that none of them
  // got through.
  InputScript::Live().Scroll(-5).Press(KeyCode::R).Press(KeyCode::Mouse1).SetAxis("Mouse X", 5.0f);
  app->Frame();
  EXPECT_FLOAT_EQ(orbit->distance, 5.0f);
  EXPECT_TRUE(target->position() == Vector3(2, 0, 2)) << "R does not reset the target";
  EXPECT_LT(orbit->velocityX, 10.0f);
  target->SetPosition(Vector3(-4, 1, 0));
  // Two seconds, enough for the leftover spin to die away while the camera keeps its distance from
  // the moved target.
  app->RunFrames(120);
  EXPECT_NEAR(Vector3::Distance(orbit->transform()->position(), target->position()), 5.0f, 1e-3f);
  EXPECT_LT(orbit->velocityX, 1.0f);
}

TEST_F(OrbitTest, PitchIsHeldInsideItsLimits) {
  // The velocity is subtracted from the angle, so a negative one raises it: past 80, where it is
  // clamped.
  orbit->velocityY = -100.0f;  // a hard drag one way
  app->Frame();
  EXPECT_FLOAT_EQ(orbit->rotationXAxis, 80.0f);
  orbit->velocityY = 200.0f;  // and the other
  app->Frame();
  EXPECT_FLOAT_EQ(orbit->rotationXAxis, -80.0f);
  orbit->velocityY = 300.0f;  // -380 wraps to -20 before the clamp
  app->Frame();
  EXPECT_FLOAT_EQ(orbit->rotationXAxis, -20.0f);
}

// -370 + 360 = -10 and 400 - 360 = 40 both fall inside the limits after the turn is taken off,
// while 120 is less than a full turn and is only clamped.
TEST(ClampAngle, WrapsOncePastAFullTurnThenClamps) {
  EXPECT_FLOAT_EQ(RotateAroundCamera::ClampAngle(-370.0f, -80.0f, 80.0f), -10.0f);
  EXPECT_FLOAT_EQ(RotateAroundCamera::ClampAngle(400.0f, -80.0f, 80.0f), 40.0f);
  EXPECT_FLOAT_EQ(RotateAroundCamera::ClampAngle(120.0f, -80.0f, 80.0f), 80.0f);
}

class LaserTest : public WeaponTest {};

TEST_F(LaserTest, DrawsItsFullLengthUnlessSomethingIsInTheWayAlongWorldForward) {
  struct Case {
    bool wall;
    float endZ;
  };
  // The wall is centred on z = 3 and its near face is at 2.75, so the beam must end at the surface
  // and not at the wall's centre.
  for (Case c : {Case{false, 5.0f}, Case{true, 2.75f}}) {
    GameObject* w = c.wall ? Wall("Wall", Vector3(0, 0, 3)) : nullptr;
    GameObject* go = GameObject::Create("Laser");
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // turned: the beam still goes along +z
    auto* line = go->AddComponent<LineRenderer>();
    go->AddComponent<LaserScript>()->laserLineRenderer = line;
    app->Frame();
    EXPECT_TRUE(line->GetPosition(0) == Vector3::zero);
    EXPECT_TRUE(line->GetPosition(1) == Vector3(0, 0, c.endZ)) << c.wall;
    EXPECT_FLOAT_EQ(line->startWidth, 0.1f);
    // The laser and the wall go before the next case, so each case sees only its own.
    Object::DestroyImmediate(go);
    if (w) Object::DestroyImmediate(w);
  }
}

}  // namespace
}  // namespace sl::game::test
