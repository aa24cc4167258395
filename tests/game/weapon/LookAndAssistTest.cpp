// The look controller, the fast-shot button mode and the non-player walkers.
#include "WeaponFixture.h"
#include "engine/input/TouchButton.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "game/weapon/AICharacterControl.h"
#include "game/weapon/AutoTarget.h"
#include "game/weapon/FastShot_Dynamic.h"
#include "game/weapon/FastShot_Static.h"
#include "game/progress/PlayerSettings.h"

namespace sl::game::test {
namespace {

// Each test sets input axes, saved preferences or destinations, steps frames through app, and
// compares the transforms and fields that result. The look cases build a player rig and read the
// yaw from its body and the pitch from its pivot, so what they expect is axis units times
// sensitivity, in degrees. The button cases join a settings component to a touch button, whose
// latch mode is taken when the button is enabled. The walker cases share a fixture that lays the
// floor first and then activates characters whose role flags and destination list are already
// filled in.
float PitchOf(const Transform* t) {
  // The angle is the height over the horizontal length, so looking up is positive. Straight up has
  // a horizontal length of 0, which atan2 turns into 90 degrees instead of dividing by zero.
  Vector3 f = t->forward();
  return Mathf::Rad2Deg * std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z));
}

class LookTest : public WeaponTest {};

struct ClampCase {
  float angle;     // degrees about X
  float expected;  // after the clamp to [-90, 90]
};

class ClampAroundX : public LookTest, public ::testing::WithParamInterface<ClampCase> {};

// With w at 1, x is the tangent of half the pitch. An input of 120 degrees would give tan 60 =
// 1.732, and the limit brings it down to tan 45 = 1, which reads back as 90.
TEST_P(ClampAroundX, LimitsThePitchAndLeavesTheRotationUnnormalised) {
  MouseLookClamp look;
  Quaternion q = look.ClampRotationAroundXAxis(Quaternion::Euler(GetParam().angle, 0, 0));
  EXPECT_FLOAT_EQ(q.w, 1.0f);
  EXPECT_NEAR(2.0f * Mathf::Rad2Deg * std::atan(q.x), GetParam().expected, 1e-3f);
  // At the limit the quaternion has length 1.414, since both w and x are 1, so it is normalised
  // before the angle between two rotations is taken.
  EXPECT_NEAR(Quaternion::Angle(q.normalized(), Quaternion::Euler(GetParam().expected, 0, 0)), 0.0f, 0.05f);
}

// 30, -60 and 89 lie inside the limits and must come through unchanged; 120 and -150 lie beyond
// them, one on each side.
INSTANTIATE_TEST_SUITE_P(Angles, ClampAroundX,
                         ::testing::Values(ClampCase{30, 30}, ClampCase{-60, -60}, ClampCase{89, 89},
                                           ClampCase{120, 90}, ClampCase{-150, -90}));

TEST_F(LookTest, PitchInputStopsAtStraightUpAndStraightDown) {
  Rig rig = MakeRig();
  InputScript::Live().SetAxis("Mouse Y", 50.0f);
  float highest = -1000.0f;
  // An axis of 50 at 0.35 degrees a unit is 17.5 degrees a frame, so the limit is reached in the
  // sixth frame and the others push against it.
  for (int i = 0; i < 60; ++i) {
    app->Frame();
    highest = std::max(highest, PitchOf(rig.pivot));
  }
  EXPECT_NEAR(highest, 90.0f, 0.1f);
  // PitchOf folds back past the vertical: a view tipped to 100 degrees would read 80. The highest
  // value shows that the limit was reached, and this last reading shows that the view stayed
  // there.
  EXPECT_NEAR(PitchOf(rig.pivot), 90.0f, 0.1f);
  InputScript::Live().SetAxis("Mouse Y", -50.0f);
  // From straight up to straight down is 180 degrees, or eleven frames at 17.5 degrees each.
  app->RunFrames(60);
  EXPECT_NEAR(PitchOf(rig.pivot), -90.0f, 0.1f);
  EXPECT_NEAR(rig.body->transform()->eulerAngles().y, 0.0f, 1e-3f) << "pitch never turns the body";
}

TEST_F(LookTest, SensitivityDropsThroughTheScopeOneFrameLate) {
  Rig rig = MakeRig();
  InputScript::Live().SetAxis("Mouse X", 10.0f).SetAxis("Mouse Y", 0.0f);
  app->RunFrames(3);
  const MouseLookClamp& look = rig.rifle->mouseLook;
  EXPECT_FLOAT_EQ(look.XSensitivity, 0.7f);
  // From the hip the vertical sensitivity is half the horizontal one.
  EXPECT_FLOAT_EQ(look.YSensitivity, 0.35f);
  // The difference of two readings equals the turn only if the angle does not wrap around between
  // them.
  auto yaw = [&] { return rig.body->transform()->localEulerAngles().y; };
  float before = yaw();
  app->Frame();
  EXPECT_NEAR(yaw() - before, 7.0f, 1e-2f);

  // The look runs first in the rifle's frame: it reads the aim state of the frame before.
  PressButton("Fire2");
  before = yaw();
  app->Frame();
  EXPECT_TRUE(rig.rifle->isAiming);
  EXPECT_NEAR(yaw() - before, 7.0f, 1e-2f);
  EXPECT_FLOAT_EQ(look.XSensitivity, 0.7f);
  before = yaw();
  // While the scope zooms in, the sensitivity follows the view it zooms through (as the frame
  // before left it).
  const float zooming = 0.3f * MouseLookClamp::ZoomScale(rig.main->fieldOfView, rig.rifle->aimFOV);
  // The view must still be wider than the scope's own, or the zoom scale would be 1 and the value
  // under test could not be told from the plain 0.3.
  EXPECT_GT(rig.main->fieldOfView, rig.rifle->aimFOV + 1.0f);
  app->Frame();
  // The look turns by the sensitivity it holds and then stores the new one. This frame therefore
  // still turns 10 x 0.7 = 7 degrees, although the scope's value can be read right after it.
  EXPECT_NEAR(yaw() - before, 7.0f, 1e-2f);
  EXPECT_FLOAT_EQ(look.XSensitivity, zooming);
  // Through the scope both axes share one value; the halving of the vertical axis applies from the
  // hip only.
  EXPECT_FLOAT_EQ(look.YSensitivity, zooming);
  before = yaw();
  app->Frame();
  EXPECT_NEAR(yaw() - before, 10.0f * zooming, 1e-2f);
  // At the scope's own zoom it is the scope's 0.3.
  app->RunFrames(120);
  // Once the view has settled on aimFOV the zoom scale is 1, which leaves 0.3 and a turn of 3
  // degrees for 10 units.
  EXPECT_NEAR(rig.main->fieldOfView, rig.rifle->aimFOV, 1e-4f);
  EXPECT_NEAR(look.XSensitivity, 0.3f, 1e-5f);
  EXPECT_NEAR(look.YSensitivity, 0.3f, 1e-5f);
  before = yaw();
  app->Frame();
  EXPECT_NEAR(yaw() - before, 3.0f, 1e-2f);
}

TEST_F(LookTest, TheScopeLookMovesTheSameShareOfTheViewAtEveryZoom) {
  // The scale is the tangent of half the current view over the tangent of half the scope's view:
  // for 40 through 20 it is 0.3640 / 0.1763 = 2.0642. A view of 0 or 200 degrees, or a negative
  // scope view, gives 1, so the sensitivity is left as it is.
  struct Case {
    float fov, scopeFov, scale;
  } cases[] = {{20, 20, 1.0f}, {40, 20, 2.0642f}, {10, 20, 0.4962f}, {60, 30, 2.1547f},
               {0, 20, 1.0f},  {200, 20, 1.0f},   {20, -5, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fov) + " through " + std::to_string(c.scopeFov));
    EXPECT_NEAR(MouseLookClamp::ZoomScale(c.fov, c.scopeFov), c.scale, 1e-3f);
  }
  // One axis unit turns the view by the same share of its width, whatever the zoom.
  auto share = [](float fov) {
    float turn = 0.3f * MouseLookClamp::ZoomScale(fov, 20.0f);
    // Widths on screen go with the tangent of the half angle. At 20 degrees the turn is 0.3 and
    // the share 0.00262 / 0.1763, about 1.5 percent; at 40 the turn grows to 0.619 and the share
    // stays the same.
    return std::tan(0.5f * Mathf::Deg2Rad * turn) / std::tan(0.5f * Mathf::Deg2Rad * fov);
  };
  // The 1 percent margin is there because a tangent is proportional to its angle only
  // approximately, even for small turns.
  for (float fov : {12.0f, 20.0f, 28.0f, 40.0f}) EXPECT_NEAR(share(fov), share(20.0f), share(20.0f) * 0.01f) << fov;
}

TEST_F(LookTest, ThePlayersSensitivitiesSetTheLookFromTheHipAndInTheScope) {
  PlayerSettings::Set(Setting::LookHip, 1.4f);
  PlayerSettings::Set(Setting::LookScope, 0.15f);
  Rig rig = MakeRig();
  InputScript::Live().SetAxis("Mouse X", 10.0f);
  app->RunFrames(2);
  const MouseLookClamp& look = rig.rifle->mouseLook;
  EXPECT_FLOAT_EQ(look.XSensitivity, 1.4f);
  EXPECT_FLOAT_EQ(look.YSensitivity, 0.7f);
  PressButton("Fire2");
  // Long enough for the zoom to settle, so that the sensitivity is the setting itself and not the
  // setting times a zoom scale.
  app->RunFrames(150);
  EXPECT_NEAR(look.XSensitivity, 0.15f, 1e-5f);
  EXPECT_NEAR(look.YSensitivity, 0.15f, 1e-5f);
  // A change applies at once, without a new mission.
  PlayerSettings::Set(Setting::LookScope, 0.6f);
  app->RunFrames(1);
  EXPECT_NEAR(look.XSensitivity, 0.6f, 1e-5f);
}

TEST_F(LookTest, InvertFlipsOnlyTheVerticalLook) {
  // The signs multiply the 7 and 3.5 degrees that 10 units give. With the look inverted, -10 on
  // both axes yaws left but pitches up, and a vertical axis of 0 leaves the pitch at 0.
  struct Case {
    bool invert;
    float axisX, axisY;
    float yawSign, pitchSign;
  } cases[] = {{false, 10, 10, 1, 1}, {true, 10, 10, 1, -1}, {true, -10, -10, -1, 1}, {true, 10, 0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.invert ? "inverted " : "") + std::to_string(c.axisX) + ", " + std::to_string(c.axisY));
    PlayerSettings::Set(Setting::InvertLook, c.invert ? 1.0f : 0.0f);
    Rig rig = MakeRig();
    app->RunFrames(2);
    InputScript::Live().SetAxis("Mouse X", c.axisX).SetAxis("Mouse Y", c.axisY);
    app->RunFrames(1);
    // An axis keeps its value until it is set again, so without this the next frame would double
    // the turn to 14 degrees.
    InputScript::Live().SetAxis("Mouse X", 0.0f).SetAxis("Mouse Y", 0.0f);
    app->RunFrames(1);
    // From the hip: 0.7 degrees a unit across, 0.35 up and down.
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, rig.body->transform()->localEulerAngles().y), c.yawSign * 7.0f, 1e-2f);
    EXPECT_NEAR(PitchOf(rig.pivot), c.pitchSign * 3.5f, 1e-2f);
    // The rig goes before the next pass builds another, so that two bodies never turn to the same
    // axes.
    Object::DestroyImmediate(rig.body);
  }
}

// The saved value and the latch are opposites: 1 means fast shooting, where the button does not
// latch, and 0 makes it latch.
struct FastShotCase {
  int saved;        // "ToggleMod"
  bool latches;     // the button's toggle mode
};

class FastShotMode : public LookTest, public ::testing::WithParamInterface<FastShotCase> {};

TEST_P(FastShotMode, TheSavedSettingDecidesWhetherTheFireButtonLatches) {
  PlayerPrefs::SetInt("ToggleMod", GetParam().saved);
  GameObject* settings = GameObject::Create("FastShot");
  auto* fast = settings->AddComponent<FastShot_Static>();
  GameObject* buttonGo = GameObject::Create("Fire Button");
  // The button stays inactive until both references are set, because the mode is applied when it
  // is enabled.
  buttonGo->SetActive(false);
  auto* button = buttonGo->AddComponent<TouchButton>();
  auto* dyn = buttonGo->AddComponent<FastShot_Dynamic>();
  dyn->_FastShot_Static = fast;
  dyn->_tocuhButton = button;
  buttonGo->SetActive(true);
  app->Frame();
  EXPECT_EQ(button->toggleModeOn(), GetParam().latches);
}

INSTANTIATE_TEST_SUITE_P(Saved, FastShotMode, ::testing::Values(FastShotCase{1, false}, FastShotCase{0, true}));

TEST_F(LookTest, SwitchingFastShootOffLatchesFromTheNextTimeTheButtonIsEnabled) {
  PlayerPrefs::SetInt("ToggleMod", 1);
  auto* fast = GameObject::Create("FastShot")->AddComponent<FastShot_Static>();
  GameObject* buttonGo = GameObject::Create("Fire Button");
  auto* button = buttonGo->AddComponent<TouchButton>();
  auto* dyn = buttonGo->AddComponent<FastShot_Dynamic>();
  dyn->_FastShot_Static = fast;
  dyn->_tocuhButton = button;
  app->Frame();
  ASSERT_FALSE(button->toggleModeOn());
  PlayerPrefs::SetInt("ToggleMod", 0);
  app->Frame();
  EXPECT_FALSE(button->toggleModeOn()) << "nothing changes while the button stays enabled";
  buttonGo->SetActive(false);
  buttonGo->SetActive(true);
  // No frame runs between the activation and this check, so the mode has to be applied during the
  // activation itself.
  EXPECT_TRUE(button->toggleModeOn());
}

// A 40 x 40 walkable floor and characters with a walker and destinations on it.
class WalkerTest : public WeaponTest {
 protected:
  WalkerTest() {
    GameObject* floor = GameObject::Create("Floor");
    // The box is 1 high and centred at -0.5, which puts its top at y = 0, the height at which the
    // tests place characters and points.
    floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<NavMeshSource>()->size = Vector3(40, 1, 40);
    GameObject::Create("Surface")->AddComponent<NavMeshSurface>();
  }
  Transform* Point(const std::string& name, const Vector3& p) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(p);
    return go->transform();
  }
  // Builds the character inactive, so that the agent, the walker, the role flags and the
  // destinations are all present when it wakes. The order of targets matters: the first entry is
  // the one a civilian never picks and the one SetTargetUfo sends it to.
  AutoTarget* Character(const Vector3& at, bool civil, bool ufo, bool police, std::vector<Transform*> targets) {
    GameObject* go = GameObject::Create("Character");
    go->SetActive(false);
    go->transform()->SetPosition(at);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->speed = 6.0f;
    agent->stoppingDistance = 0.5f;
    go->AddComponent<AICharacterControl>();
    auto* at_ = go->AddComponent<AutoTarget>();
    at_->Civil = civil;
    at_->UFO = ufo;
    at_->Police = police;
    for (Transform* t : targets) at_->autotarget.emplace_back(t);
    go->SetActive(true);
    return at_;
  }
};

TEST_F(WalkerTest, ACivilianWandersBetweenWanderPointsAndNeverToTheFixedTarget) {
  Transform* fixed = Point("Fixed", Vector3(-15, 0, -15));
  Transform* a = Point("A", Vector3(10, 0, 0));
  Transform* b = Point("B", Vector3(-10, 0, 10));
  AutoTarget* c = Character(Vector3(0, 0, 0), true, false, false, {fixed, a, b});
  auto* walker = c->aiCharacterControl.get();
  std::vector<Transform*> seen;
  // 1200 frames are 20 seconds. At speed 6 the 10 units to A and the 22.4 from there to B take
  // under 6 seconds, which leaves time for several arrivals.
  for (int i = 0; i < 60 * 20; ++i) {
    app->Frame();
    // Only changes of target are recorded, so three entries mean that it changed at least twice.
    if (seen.empty() || seen.back() != walker->target.get()) seen.push_back(walker->target.get());
  }
  EXPECT_GE(seen.size(), 3u) << "it picked again on each arrival";
  for (Transform* t : seen) EXPECT_NE(t, fixed);
}

TEST_F(WalkerTest, ACivilianWithOnlyTheFixedTargetKeepsItsDestination) {
  Transform* fixed = Point("Fixed", Vector3(5, 0, 5));
  AutoTarget* c = Character(Vector3(0, 0, 0), true, false, false, {fixed});
  app->RunFrames(10);
  // Without its first entry the list has nothing to choose from, so the walker is never given a
  // target.
  EXPECT_EQ(c->aiCharacterControl->target.get(), nullptr);
}

TEST_F(WalkerTest, AnAlienRunsOnOneAndAHalfSecondsAfterArriving) {
  Transform* first = Point("First", Vector3(0, 0, 1));
  Transform* wander = Point("Wander", Vector3(8, 0, 8));
  AutoTarget* alien = Character(Vector3(0, 0, 0), false, true, false, {first, wander});
  auto* walker = alien->aiCharacterControl.get();
  app->Frame();
  EXPECT_EQ(walker->target.get(), first);
  float arrivedAt = -1.0f;
  // The loop ends as soon as the target changes; 600 frames, or 10 seconds, bound it in case that
  // never happens.
  for (int i = 0; i < 600 && walker->target.get() == first; ++i) {
    app->Frame();
    // Keeps the time of the first arrival only; -1 stands for not arrived yet, which the assertion
    // after the loop rejects.
    if (arrivedAt < 0.0f && walker->arrived()) arrivedAt = Time::time;
  }
  ASSERT_GE(arrivedAt, 0.0f);
  EXPECT_EQ(walker->target.get(), wander);
  EXPECT_NEAR(Time::time - arrivedAt, 1.5f, 0.05f);
}

TEST_F(WalkerTest, SentToTheUfoTheWalkerSlowsAndStopsCloser) {
  Transform* ufo = Point("Ufo", Vector3(10, 0, 10));
  AutoTarget* alien = Character(Vector3(0, 0, 0), true, false, false, {ufo, Point("W", Vector3(3, 0, 0))});
  app->Frame();
  alien->SetTargetUfo(true);
  auto* walker = alien->aiCharacterControl.get();
  EXPECT_EQ(walker->target.get(), ufo);
  EXPECT_TRUE(walker->Zombi);
  EXPECT_TRUE(alien->UFO && alien->Zombie);
  EXPECT_FALSE(alien->Civil);
  // Character set a speed of 6 and a stopping distance of 0.5, so both values come from
  // SetTargetUfo.
  EXPECT_FLOAT_EQ(walker->agent->speed, 0.8f);
  EXPECT_FLOAT_EQ(walker->agent->stoppingDistance, 0.1f);
}

TEST_F(WalkerTest, PoliceAimTheirChestOnArrival) {
  // 0.2 units away is already inside the stopping distance of 0.5, so the arrival needs no walk
  // and a few frames are enough.
  Transform* post = Point("Post", Vector3(0, 0, 0.2f));
  AutoTarget* cop = Character(Vector3(0, 0, 0), false, false, true, {post});
  app->RunFrames(5);
  EXPECT_TRUE(cop->chest_Bool);
  EXPECT_EQ(cop->Target.get(), post);
}

}  // namespace
}  // namespace sl::game::test
