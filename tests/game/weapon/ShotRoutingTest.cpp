// The two channels of a shot: the instant ray of PlayerShooting and the visible bullet.
#include "WeaponFixture.h"
#include "engine/core/Debug.h"
#include "engine/services/Device.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/Explosive.h"
#include "game/weapon/GasTankScript.h"
#include "game/weapon/TargetScript.h"

namespace sl::game::test {

// An explosive prop that remembers being set off.
class FakeExplosive : public Component, public Explosive {
  SL_OBJECT(FakeExplosive, Component)
 public:
  // A count rather than a flag, so that a prop set off twice, once by each channel, would fail the
  // check for exactly 1.
  int setOff = 0;
  void SetOff() override { ++setOff; }
};
inline void FakeExplosive::Reflect(TypeBuilder<FakeExplosive>&) {}

namespace {

// Puts a shooter at (0, 1, 0) with no rotation, so its ray runs down +z. Whatever a test wants
// struck must lie across the line x = 0, y = 1.
class ShotRoutingTest : public WeaponTest {
 protected:
  ShotRoutingTest() {
    GameObject* gc = GameObject::Create("GameController");
    gc->SetTag("GameController");
    ear = gc->AddComponent<Ear>();
    GameObject* origin = GameObject::Create("Shot Origin");
    origin->transform()->SetPosition(Vector3(0, 1, 0));
    shooter = origin->AddComponent<PlayerShooting>();
    shooter->shotOrigin = origin->transform();
    shooter->shotEffect = Marker("ShotFx");
    shooter->fleshEffect = Marker("FleshFx");
  }

  // Builds the bullet and the four impact markers on the first call and returns the same bullet
  // afterwards. The fx members stay null until then, so call this before reading them; tests that
  // use only the ray skip the cost.
  std::shared_ptr<Template> bulletTemplate() {
    if (!bullet) {
      bullet = BulletTemplate();
      fxBlood = Marker("BloodFx");
      fxMetal = Marker("MetalFx");
      fxDirt = Marker("DirtFx");
      fxConcrete = Marker("ConcreteFx");
    }
    return bullet;
  }

  PlayerShooting* shooter = nullptr;
  Ear* ear = nullptr;
  std::shared_ptr<Template> bullet, fxBlood, fxMetal, fxDirt, fxConcrete;
};

struct RoutingCase {
  const char* name;
  const char* tag;
  // Without a zone there is no damage log, so the test reads both damages as 0 and ignores ufo;
  // such a row must expect 0 for each.
  bool zone;          // the struck collider carries a hit zone
  bool ufo;           // ... marked Ufo
  float rayDamage;    // what Shoot deals
  bool slowMotion;    // Shoot slows time
  float bulletDamage; // what the bullet deals
  const char* effect; // the impact effect the bullet leaves ("" for none)
  bool flesh;         // the ray leaves a red puff where it strikes
};

// The first three rows fix who deals the damage: a plain zone loses 10 to the ray and nothing to
// the bullet, a zone marked Ufo loses 30 to the bullet and nothing to the ray. The third row has
// the UfoEnemy tag without the mark and still takes the ray's 10, so the mark decides and not the
// tag.
const RoutingCase kRouting[] = {
    {"SoldierZone", "Enemy", true, false, 10, false, 0, "BloodFx", true},
    {"UfoZone", "UfoEnemy", true, true, 0, false, 30, "", false},
    {"UfoTaggedZoneNotMarked", "UfoEnemy", true, false, 10, false, 0, "", true},
    {"Barrel", "ExplosiveBarrel", false, false, 0, true, 0, "", false},
    {"Car", "CarBeng", false, false, 0, true, 0, "", false},
    {"PracticeTarget", "Target", false, false, 0, false, 0, "", false},
    {"GasTank", "GasTank", false, false, 0, false, 0, "", false},
    {"Metal", "Metal", false, false, 0, false, 0, "MetalFx", false},
    {"Dirt", "Dirt", false, false, 0, false, 0, "DirtFx", false},
    {"Concrete", "Concrete", false, false, 0, false, 0, "ConcreteFx", false},
};

class RoutingTable : public ShotRoutingTest, public ::testing::WithParamInterface<RoutingCase> {};

// Runs both channels in turn against one struck object: Shoot and its checks first, then a wait
// for slow motion to end, then a bullet launched by hand. Keep that order, since the bullet's
// damage is measured as the change since the ray.
TEST_P(RoutingTable, EachChannelDoesItsShare) {
  const RoutingCase& c = GetParam();
  auto tmpl = bulletTemplate();
  DamageLog* log = nullptr;
  GameObject* struck = nullptr;
  if (c.zone) {
    HitCheck* zone = nullptr;
    // The log sits on a separate body object, so the object with the collider has to come back
    // through the zone pointer.
    log = Zone("Struck", Vector3(0, 1, 20), c.tag, c.ufo, &zone);
    struck = zone->gameObject();
  } else {
    struck = Wall("Struck", Vector3(0, 1, 20), c.tag);
  }
  // Null for rows with another tag, which makes the isHit checks at the end pass without testing
  // anything there.
  auto* target = std::string(c.tag) == "Target" ? struck->AddComponent<TargetScript>() : nullptr;
  auto* tank = std::string(c.tag) == "GasTank" ? struck->AddComponent<GasTankScript>() : nullptr;
  bool explosive = std::string(c.tag) == "ExplosiveBarrel" || std::string(c.tag) == "CarBeng";
  // A car's parts carry its tag; the prop itself sits on the car above them.
  GameObject* propOwner = GameObject::Create("Prop");
  // Each row gets a prop above the struck object, so rows that are not explosive also prove that
  // theirs stays at 0.
  struck->transform()->SetParent(propOwner->transform(), true);
  auto* prop = propOwner->AddComponent<FakeExplosive>();
  app->Frame();

  shooter->Shoot();
  EXPECT_FLOAT_EQ(log ? log->total() : 0.0f, c.rayDamage);
  if (log && c.rayDamage > 0) {
    ASSERT_EQ(log->hits.size(), 1u);
    EXPECT_EQ(log->hits[0].bodyPart, struck->GetComponent<Collider>());
    EXPECT_EQ(log->hits[0].origin, nullptr);
    // The zone's box is 1 deep and centred at z = 20, so its near face is at 20 - 0.5 = 19.5.
    EXPECT_NEAR(log->hits[0].location.z, 19.5f, 1e-3f);  // the near face of the zone
    EXPECT_TRUE(log->hits[0].direction == Vector3::forward);
  }
  // Read before another frame runs, so a slow motion has to be counted as soon as Shoot returns.
  EXPECT_EQ(shooter->slowMotionRunning() > 0, c.slowMotion);
  EXPECT_TRUE(GameObject::Find("ShotFx")) << "a shot that hits leaves its effect";
  GameObject* puff = GameObject::Find("FleshFx");
  EXPECT_EQ(puff != nullptr, c.flesh);
  if (puff) {
    EXPECT_NEAR(puff->transform()->position().z, 19.5f, 1e-3f) << "where the ray struck";
    EXPECT_TRUE(puff->transform()->forward() == Vector3::back) << "out of the struck surface";
  }
  // Long enough for a slow motion to play out, so the bullet below flies at normal speed in every
  // row.
  app->RunFor(0.5f);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
  // For SoldierZone this is 10, so the later total of 10 leaves 0 for the bullet; for UfoZone it
  // is 0 and the total of 30 is all the bullet's.
  float afterRay = log ? log->total() : 0.0f;

  // The bullet's effect lists are set on the instance (each list holds one marker).
  GameObject* b = tmpl->Instantiate(Vector3(0, 1, 0.5f), Quaternion::identity);
  auto* script = b->GetComponent<BulletScript>();
  script->bloodImpactPrefabs = {fxBlood};
  script->metalImpactPrefabs = {fxMetal};
  script->dirtImpactPrefabs = {fxDirt};
  script->concreteImpactPrefabs = {fxConcrete};
  b->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, 400));
  // The 30 frames are only a limit that stops a bullet which never hits from looping forever. At
  // 400 units a second the 19 units to a zone's near face take under 0.05 s.
  for (int i = 0; i < 30 && b->activeSelf(); ++i) app->Frame();
  EXPECT_FALSE(b->activeSelf()) << "the bullet goes back to its pool on impact";
  EXPECT_FLOAT_EQ((log ? log->total() : 0.0f) - afterRay, c.bulletDamage);
  // Looks for all four markers, so an extra effect fails the row just as a missing one does.
  for (const char* fx : {"BloodFx", "MetalFx", "DirtFx", "ConcreteFx"})
    EXPECT_EQ(GameObject::Find(fx) != nullptr, std::string(c.effect) == fx) << fx;
  EXPECT_TRUE(!target || target->isHit);
  EXPECT_TRUE(!tank || tank->isHit);
  // Checked after both channels have struck the prop's child, so the barrel and the car must go
  // off once in total.
  EXPECT_EQ(prop->setOff, explosive ? 1 : 0);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Struck, RoutingTable, ::testing::ValuesIn(kRouting),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShotRoutingTest, AUfoZoneHitByTheBulletIsDamagedAtItsOwnPosition) {
  HitCheck* zone = nullptr;
  DamageLog* log = Zone("Alien", Vector3(0, 1, 10), "UfoEnemy", true, &zone);
  zone->Damage = 45.0f;
  // Called directly, with no ray or bullet involved: the record carries the zone's own Damage, its
  // position as both location and direction, and no body part.
  zone->HitCallbackUfo();
  ASSERT_EQ(log->hits.size(), 1u);
  EXPECT_FLOAT_EQ(log->hits[0].damage, 45.0f);
  EXPECT_TRUE(log->hits[0].location == Vector3(0, 1, 10));
  EXPECT_TRUE(log->hits[0].direction == Vector3(0, 1, 10));
  EXPECT_EQ(log->hits[0].bodyPart, nullptr);
}

TEST_F(ShotRoutingTest, AShotAtEmptySkyIsHeardAndVibratesButHurtsNothing) {
  // The near face is at 160 - 0.5 = 159.5, past the ray's reach even with the box's depth counted.
  DamageLog* log = Zone("Far", Vector3(0, 1, 160), "Enemy", false);
  // The fixture's constructor has already added the shooter, yet this value still counts because
  // the switch is read during the Frame call below. Set it before that call.
  PlayerPrefs::SetInt("ToggleVibration", 1);
  app->Frame();
  EXPECT_TRUE(shooter->vibrator) << "read from the saved switch before the first frame";
  // The device keeps a running count, so the tests compare it with an earlier reading instead of
  // with a fixed number.
  int before = Device::Get().vibrationCount();
  shooter->Shoot();
  EXPECT_TRUE(log->hits.empty()) << "150 units is the ray's reach";
  EXPECT_EQ(GameObject::Find("ShotFx"), nullptr);
  ASSERT_EQ(ear->heard.size(), 1u);
  // The shot is heard where it was fired from, which is known even when the ray strikes nothing.
  EXPECT_TRUE(ear->heard[0] == Vector3(0, 1, 0));
  EXPECT_EQ(Device::Get().vibrationCount(), before + 1);
}

TEST_F(ShotRoutingTest, VibrationFollowsTheSavedSwitchAndLaterChanges) {
  PlayerPrefs::SetInt("ToggleVibration", 0);
  GameObject* other = GameObject::Create("Second Origin");
  auto* quiet = other->AddComponent<PlayerShooting>();
  quiet->shotOrigin = other->transform();
  app->Frame();
  int before = Device::Get().vibrationCount();
  quiet->Shoot();
  EXPECT_EQ(Device::Get().vibrationCount(), before);
  // Only the field changes, not the saved value, and no frame runs before the next shot: Shoot
  // consults the field each time.
  quiet->vibrator = true;  // the settings screen switches it on
  quiet->Shoot();
  EXPECT_EQ(Device::Get().vibrationCount(), before + 1);
}

TEST_F(ShotRoutingTest, ColliderWithoutAZoneTakesNoRayDamage) {
  GameObject* body = GameObject::Create("Body");
  auto* log = body->AddComponent<DamageLog>();
  // The wall hangs under the body that owns the log, which shows that damage does not climb to a
  // parent's health manager without a HitCheck on the collider. The shot effect still appears.
  Wall("Plain", Vector3(0, 1, 10))->transform()->SetParent(body->transform());
  app->Frame();
  shooter->Shoot();
  EXPECT_TRUE(log->hits.empty());
  EXPECT_TRUE(GameObject::Find("ShotFx"));
}

TEST_F(ShotRoutingTest, OverlappingSlowMotionsEndAtNormalSpeed) {
  Wall("Barrel", Vector3(0, 1, 10), "ExplosiveBarrel");
  app->Frame();
  shooter->Shoot();
  EXPECT_FLOAT_EQ(Time::timeScale, 0.6f);
  app->RunFor(0.25f);  // 0.15 s of game time: the first is still in its first wait
  shooter->Shoot();
  // The second shot adds a sequence and does not replace or restart the first.
  EXPECT_EQ(shooter->slowMotionRunning(), 2);
  std::vector<float> scales;
  // Sampled after every frame because the order of the scales matters, not just the last one; 60
  // frames are enough for both sequences to finish.
  for (int i = 0; i < 60; ++i) {
    app->Frame();
    scales.push_back(Time::timeScale);
  }
  EXPECT_EQ(shooter->slowMotionRunning(), 0);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
  // The first sequence ends while the second still runs: the second's 0.4 follows the 1.
  auto one = std::find(scales.begin(), scales.end(), 1.0f);
  ASSERT_NE(one, scales.end());
  // The search starts at the first 1 and not at the beginning, as a 0.4 seen earlier would not
  // prove that the second sequence was still running.
  EXPECT_NE(std::find(one, scales.end(), 0.4f), scales.end());
}

TEST_F(ShotRoutingTest, DeactivatingTheShooterMidSlowMotionRestoresTime) {
  Wall("Car", Vector3(0, 1, 10), "CarBeng");
  app->Frame();
  shooter->Shoot();
  EXPECT_LT(Time::timeScale, 1.0f);
  shooter->gameObject()->SetActive(false);
  // No frame runs after SetActive, so time must be restored within that call and not by a later
  // step of the sequence.
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
}

TEST_F(ShotRoutingTest, HitCallbackMessageCarriesTheWholeRecord) {
  GameObject* go = GameObject::Create("Victim");
  auto* log = go->AddComponent<DamageLog>();
  GameObject* attacker = GameObject::Create("Attacker");
  Collider* part = Wall("Arm", Vector3(0, 0, 5))->GetComponent<Collider>();
  HealthManager::DamageInfo info(Vector3(1, 2, 3), Vector3(0, 0, 1), 25.0f, part, attacker);
  // The record is a local passed by pointer and the log is checked without running a frame, so the
  // message is delivered inside this call. DamageLog keeps copies of the values, not the pointer.
  go->SendMessage("HitCallback", static_cast<Object*>(&info));
  ASSERT_EQ(log->hits.size(), 1u);
  EXPECT_TRUE(log->hits[0].location == Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(log->hits[0].damage, 25.0f);
  EXPECT_EQ(log->hits[0].bodyPart, part);
  EXPECT_EQ(log->hits[0].origin, attacker);
}

}  // namespace
}  // namespace sl::game::test
