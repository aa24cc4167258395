// Gas tanks, practice targets, the aim-speed slider, effect homing and the free-move helper.
#include "WeaponFixture.h"
#include "engine/ui/Slider.h"
#include "game/weapon/Bulletparticle.h"
#include "game/weapon/GasTankScript.h"
#include "game/weapon/PlayerMove.h"
#include "game/weapon/RotateAroundCamera.h"
#include "game/weapon/SliderHandler.h"
#include "game/weapon/TargetScript.h"

namespace sl::game::test {
namespace {

// Sets up one prop at a time with the fields it needs, triggers it by a flag, a slider value, a
// new parent or an input axis, and checks the effect after a stretch of simulated time. Tanks and
// targets react to isHit, which a bursting tank also sets on its neighbours, so one hit can run on
// through several props. The slider and the mover work with the camera tagged MainCamera, which
// has to exist before their first frame.
class PropsTest : public WeaponTest {};

TEST_F(PropsTest, AHitGasTankVentsThenBurstsHurtingEnemiesAndSettingOffItsNeighbours) {
  GameObject* tank = Wall("Tank", Vector3(0, 0, 0), "GasTank", Vector3(1, 2, 1));
  auto* gas = tank->AddComponent<GasTankScript>();
  gas->explosionTimer = 1.0f;
  gas->radius = 6.0f;
  ObjectRef<GameObject> tankRef(tank);
  GameObject* other = Wall("Other Tank", Vector3(5, 0, 0), "GasTank", Vector3(1, 2, 1));
  auto* otherGas = other->AddComponent<GasTankScript>();
  ObjectRef<GameObject> otherRef(other);
  // The distance to the first tank is 3.6, inside its radius of 6, and to the other tank 7.6.
  // Damage from the first burst alone makes the total exactly 100.
  DamageLog* nearEnemy = Zone("Near", Vector3(-2, 0, 3), "Enemy", false);  // beyond the other tank's reach
  DamageLog* farEnemy = Zone("Far", Vector3(0, 0, 12), "Enemy", false);
  GameObject* plate = Wall("Plate", Vector3(-3, 0, 0), "Target", Vector3(1, 1, 0.1f));
  auto* target = plate->AddComponent<TargetScript>();
  auto* crate = GameObject::Create("Crate");
  crate->transform()->SetPosition(Vector3(2, 0, 2));
  crate->AddComponent<BoxCollider>();
  auto* body = crate->AddComponent<Rigidbody>();
  // Without gravity, any speed the crate has at the end comes from the blast.
  body->SetUseGravity(false);
  // The bursts are heard through the object tagged GameController, so the length of this list
  // counts them.
  GameObject* gc = GameObject::Create("GameController");
  gc->SetTag("GameController");
  Ear* ear = gc->AddComponent<Ear>();

  gas->isHit = true;
  app->RunFor(0.5f);
  EXPECT_TRUE(gas->venting());
  EXPECT_TRUE(nearEnemy->hits.empty());
  for (int i = 0; i < 60 && tankRef; ++i) app->Frame();
  EXPECT_FALSE(tankRef) << "gone after the burst";
  EXPECT_NEAR(Time::time, 1.0f, 0.05f);
  // The first burst only marks its neighbour as hit; the neighbour acts on that in a later frame.
  EXPECT_FALSE(otherGas->burst());
  EXPECT_FLOAT_EQ(nearEnemy->total(), 100.0f);
  EXPECT_TRUE(farEnemy->hits.empty());
  EXPECT_TRUE(otherGas->isHit);
  EXPECT_TRUE(target->isHit);
  EXPECT_EQ(ear->heard.size(), 1u);
  app->RunFor(0.2f);
  EXPECT_FALSE(otherRef) << "a neighbour set off bursts at once";
  EXPECT_EQ(ear->heard.size(), 2u);
  EXPECT_GT(body->velocity().magnitude(), 1.0f) << "pushed away at the next physics step";
}

TEST_F(PropsTest, APracticeTargetFallsWhenHitAndIsRaisedAgain) {
  GameObject* plate = Wall("Plate", Vector3(0, 0, 10), "Target", Vector3(1, 1, 0.1f));
  auto* t = plate->AddComponent<TargetScript>();
  // Keeps the plate down until Revive, which would otherwise compete with its own timer.
  t->autoRaise = false;
  t->isHit = true;
  app->RunFor(0.5f);
  EXPECT_TRUE(t->dead);
  // Its up vector has swung to +z, the direction away from a shooter at the origin.
  EXPECT_NEAR(Vector3::Angle(plate->transform()->up(), Vector3::forward), 0.0f, 0.5f) << "it tipped away";
  t->Revive();
  app->RunFor(0.5f);
  EXPECT_FALSE(t->dead || t->isHit);
  EXPECT_TRUE(plate->transform()->up() == Vector3::up);
}

TEST_F(PropsTest, TheAimSpeedSliderShowsTenTimesTheSpeedAndSavesWhatItIsMovedTo) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  auto* orbit = cam->AddComponent<RotateAroundCamera>();
  orbit->horizontalAimingSpeed = 0.6f;
  GameObject* go = GameObject::Create("Aim Speed");
  auto* slider = go->AddComponent<Slider>();
  // The range has to hold both the 6 shown at the start and the 12.5 set later.
  slider->maxValue = 20.0f;
  auto* label = GameObject::Create("value", go->transform())->AddComponent<Text>();
  // Nothing here hands the label or the camera's component to the handler; it finds them itself.
  go->AddComponent<SliderHandler>();
  app->Frame();
  EXPECT_FLOAT_EQ(slider->value(), 6.0f);
  EXPECT_EQ(label->text, "6");
  slider->SetValue(12.5f);
  // 12.5 on the slider is a speed of 1.25 on both axes, while the preference keeps the slider's
  // own 12.5.
  EXPECT_FLOAT_EQ(orbit->horizontalAimingSpeed, 1.25f);
  EXPECT_FLOAT_EQ(orbit->verticalAimingSpeed, 1.25f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("aimingSpeed"), 12.5f);
  EXPECT_EQ(label->text, "12.5");
}

TEST_F(PropsTest, AnEffectCarriedOffComesBackToItsParentAndPlace) {
  GameObject* home = GameObject::Create("Home");
  GameObject* fx = GameObject::Create("Effect", home->transform());
  fx->transform()->SetLocalPosition(Vector3(1, 2, 3));
  fx->AddComponent<Bulletparticle>();
  // One frame at home, so that the effect has noted its parent and place before it is carried off.
  app->Frame();
  GameObject* carrier = GameObject::Create("Carrier");
  fx->transform()->SetParent(carrier->transform());
  fx->transform()->SetPosition(Vector3(50, 0, 0));
  app->RunFor(4.0f);
  // At 4.0 seconds it is still with its carrier; the return falls between this check and 4.4
  // seconds.
  EXPECT_EQ(fx->transform()->parent(), carrier->transform());
  app->RunFor(0.4f);
  EXPECT_EQ(fx->transform()->parent(), home->transform());
  // Home stands at the origin, so the world position equals the local one set at the start.
  EXPECT_TRUE(fx->transform()->position() == Vector3(1, 2, 3));
}

TEST_F(PropsTest, FreeMoveGoesRelativeToTheCamerasViewAndFacesTheMove) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  cam->transform()->SetPosition(Vector3(-10, 5, 0));  // looking along +x at the mover
  GameObject* mover = GameObject::Create("Mover");
  mover->AddComponent<PlayerMove>();
  InputScript::Live().SetAxis("Vertical", 1.0f);
  app->RunFor(1.0f);
  Vector3 p = mover->transform()->position();
  EXPECT_GT(p.x, 3.0f) << "forward is away from the camera";
  // From the camera at x = -10 to the mover at the origin the level direction is +x. The camera's
  // height of 5 adds nothing, and no sideways drift is allowed.
  EXPECT_NEAR(p.z, 0.0f, 1e-3f);
  EXPECT_TRUE(mover->transform()->forward() == Vector3::right);
}

}  // namespace
}  // namespace sl::game::test
