// The rifle: firing on release, the fire interval, the scope, the magazine and its reloads,
// grenades and the time-scale keys.
#include "LevelStandIns.h"
#include "WeaponFixture.h"
#include "engine/input/TouchButton.h"
#include "game/progress/PlayerSettings.h"
#include "game/weapon/KillCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace sl::game::test {
namespace {

// Drives a complete player rig with scripted keys, buttons and touches, and reads back the rifle's
// counters, texts, cameras, effects and animator states. The fixture builds the rig and runs the
// clock to one second before each test body. Many results show a frame late, because the rifle
// reads some state before it changes it, so extra frames before a check are part of what is
// tested. A second fixture puts a level controller and a kill camera in the scene before the rig,
// for reloads that cut away and for HUD pieces the level supplies.
class RifleTest : public WeaponTest {
 protected:
  RifleTest() : rig(MakeRig()) { RunUntil(1.0f); }
  // Counts the rounds missing from the magazine, so it holds only until a reload or until a test
  // sets currentAmmo itself.
  int shots() const { return rig.rifle->ammo - rig.rifle->currentAmmo; }
  std::string state() {
    auto info = rig.rifle->anim->GetCurrentAnimatorStateInfo(0);
    // An animator without a valid state gives an empty name, which fails a comparison instead of
    // crashing the test.
    return info.valid() ? info.name() : "";
  }
  Rig rig;
};

TEST_F(RifleTest, FiresWhenTheTriggerIsReleasedNotWhilePressedOrHeld) {
  Press(KeyCode::Mouse0);
  // Half a second of holding, as long as the fire interval, so a rifle that fired while held would
  // show it here.
  app->RunFrames(30);
  EXPECT_EQ(shots(), 0);
  Release(KeyCode::Mouse0);
  app->Frame();
  EXPECT_EQ(shots(), 1);
  EXPECT_EQ(rig.ammoText->text, "6") << "the count shown is read before the shot of that frame";
  app->Frame();
  EXPECT_EQ(rig.ammoText->text, "5");
}

struct IntervalCase {
  float gap;  // seconds between the two releases
  int shots;
};

class FireInterval : public RifleTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(FireInterval, RateTwoAllowsAShotEveryHalfSecond) {
  // Taken before the first tap, so the gap includes the frames that the tap itself uses.
  float first = Time::time;
  Tap(KeyCode::Mouse0);
  RunUntil(first + GetParam().gap);
  Tap(KeyCode::Mouse0);
  EXPECT_EQ(shots(), GetParam().shots);
}

// The interval at rate 2 is 0.5 seconds: a release after 0.4 is dropped and one after 0.6 fires.
INSTANTIATE_TEST_SUITE_P(Gaps, FireInterval, ::testing::Values(IntervalCase{0.4f, 1}, IntervalCase{0.6f, 2}));

TEST_F(RifleTest, TheScopeStaysUpThroughAShortReleaseWithoutAGap) {
  PressButton("Fire2");
  app->RunFrames(30);
  ASSERT_TRUE(rig.rifle->isAiming);
  // The view narrows from 40 degrees towards the scope's 20 and is nearly there after half a
  // second.
  EXPECT_LT(rig.main->fieldOfView, 21.0f);
  EXPECT_TRUE(rig.scope->gameObject()->activeSelf() && rig.ring->enabled());
  EXPECT_FALSE(rig.crossHair->enabled());
  EXPECT_FALSE(rig.gun->enabled()) << "the overlay replaces the rifle model";
  float fov = rig.main->fieldOfView;

  ReleaseButton("Fire2");
  // Gathered over both loops, so that even a single frame without aim counts as a drop.
  bool dropped = false;
  for (int i = 0; i < 12; ++i) {  // 0.2 s, inside the 0.25 s release delay
    app->Frame();
    dropped |= !rig.rifle->isAiming;
    EXPECT_FLOAT_EQ(rig.main->fieldOfView, fov) << "the view does not move during the delay";
  }
  PressButton("Fire2");
  // Half a second runs past the moment at which the first release would have taken effect, which
  // shows that the new press cancelled it.
  for (int i = 0; i < 30; ++i) {
    app->Frame();
    dropped |= !rig.rifle->isAiming;
  }
  EXPECT_FALSE(dropped);

  ReleaseButton("Fire2");
  // Slightly more than the 0.25 seconds of delay: the aim has ended, and the next second lets the
  // view widen to 40 again.
  app->RunFor(0.3f);
  EXPECT_FALSE(rig.rifle->isAiming);
  app->RunFor(1.0f);
  EXPECT_GT(rig.main->fieldOfView, 39.0f);
  EXPECT_TRUE(rig.crossHair->enabled());
  EXPECT_FALSE(rig.scope->gameObject()->activeSelf());
  EXPECT_TRUE(rig.gun->enabled());
}

TEST_F(RifleTest, TheAimButtonActsWhileHeldOrLatchesWithToggleAim) {
  TouchButton* aim = GameObject::Create("Aim")->AddComponent<TouchButton>();
  aim->buttonName = "Fire2";
  aim->anchorMin = aim->anchorMax = aim->pivot = {1.0f, 0.0f};
  aim->anchoredPosition = {-120.0f, 370.0f};
  aim->sizeDelta = {180.0f, 180.0f};
  // Read from the laid-out button, whose pivot is its bottom right corner, so the point to tap
  // lies up and left of the anchored position.
  const Vector2 at = aim->screenRect().center();
  auto tap = [&] {
    InputScript::Live().Now().TapAt(1, at);
    // Enough frames for the touch to begin and end, so that a button in hold mode is let go again.
    app->RunFrames(4);
  };
  // In hold mode the tap is over before the check, so neither tap leaves the rifle aiming. In
  // toggle mode the first tap latches the button and the second frees it.
  struct Case {
    bool toggle;
    bool aimingAfterATap, aimingAfterTheNextTap;
  } cases[] = {{false, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toggle ? "toggle aim" : "hold to aim");
    PlayerSettings::Set(Setting::AimToggle, c.toggle ? 1.0f : 0.0f);
    // The setting reaches the button in the next frame, so the tap has to wait for it.
    app->RunFrames(1);
    EXPECT_EQ(aim->toggleModeOn(), c.toggle);
    tap();
    app->RunFor(0.5f);  // past the scope's release delay
    EXPECT_EQ(rig.rifle->isAiming, c.aimingAfterATap);
    tap();
    app->RunFor(0.5f);
    EXPECT_EQ(rig.rifle->isAiming, c.aimingAfterTheNextTap);
  }
  // Switching back to hold lets go of a latched button.
  PlayerSettings::Set(Setting::AimToggle, 1.0f);
  app->RunFrames(1);
  tap();
  ASSERT_TRUE(aim->latched());
  PlayerSettings::Set(Setting::AimToggle, 0.0f);
  app->RunFrames(1);
  EXPECT_FALSE(aim->latched());
  // Letting go of the latch is an ordinary release, so the scope still stays up for its delay
  // before the aim ends.
  app->RunFor(0.5f);
  EXPECT_FALSE(rig.rifle->isAiming);
}

// With CCTVCamera set the main camera keeps its 40 degrees and only the gun camera narrows.
TEST_F(RifleTest, CctvAimZoomsOnlyTheWeaponCamera) {
  rig.rifle->CCTVCamera = true;
  PressButton("Fire2");
  app->RunFrames(30);
  EXPECT_FLOAT_EQ(rig.main->fieldOfView, 40.0f);
  EXPECT_LT(rig.gun->fieldOfView, 21.0f);
}

TEST_F(RifleTest, AnEmptyMagazineShowsOutOfAmmoIgnoresFireAndAReloadRestoresTheName) {
  rig.rifle->currentAmmo = 1;
  Tap(KeyCode::Mouse0);
  // The text follows the magazine one frame after the last shot.
  app->Frame();
  EXPECT_EQ(rig.weaponText->text, "OUT OF AMMO");
  EXPECT_TRUE(rig.rifle->outOfAmmo);
  float lastFired = rig.rifle->lastFired;
  // Twice the fire interval, so only the empty magazine can stop the next tap.
  app->RunFor(1.0f);
  Tap(KeyCode::Mouse0);
  EXPECT_EQ(rig.rifle->currentAmmo, 0);
  // A tap that fires nothing must leave the time of the last shot alone, or it would push back the
  // next real one.
  EXPECT_FLOAT_EQ(rig.rifle->lastFired, lastFired);

  Tap(KeyCode::R);
  EXPECT_EQ(rig.rifle->currentAmmo, 6) << "the magazine fills when the reload starts";
  app->Frame();
  EXPECT_EQ(state(), "Reload Out Of Ammo");
  EXPECT_EQ(rig.weaponText->text, "M24");
  EXPECT_TRUE(rig.rifle->isReloading);
  Tap(KeyCode::Mouse0);
  EXPECT_EQ(rig.rifle->currentAmmo, 6) << "no shot while reloading";
}

struct ReloadCase {
  const char* name;
  int left;               // shots left when R is pressed
  const char* state;      // the reload played
  bool bulletAtOnce;      // the magazine bullet shows at once
};

class ReloadPaths : public RifleTest, public ::testing::WithParamInterface<ReloadCase> {};

// With shots left, the bullet in the magazine shows from the start of the reload. From an empty
// magazine it stays hidden until showBulletInMagDelay has passed, here 0.5 seconds, which the last
// check at 0.55 just clears.
TEST_P(ReloadPaths, PlayTheReloadThatFitsAndShowTheMagazineBullet) {
  const ReloadCase& c = GetParam();
  GameObject* mag = GameObject::Create("Bullet In Mag");
  auto* renderer = mag->AddComponent<MeshRenderer>();
  rig.rifle->bulletInMagRenderer = renderer;
  rig.rifle->showBulletInMagDelay = 0.5f;
  rig.rifle->currentAmmo = c.left;
  // Lets the rifle notice the new count, since the choice of reload depends on whether it is out
  // of ammo.
  app->Frame();
  Tap(KeyCode::R);
  EXPECT_EQ(renderer->enabled(), c.bulletAtOnce);
  EXPECT_EQ(state(), c.state);
  app->RunFor(0.55f);
  EXPECT_TRUE(renderer->enabled());
}

INSTANTIATE_TEST_SUITE_P(Magazine, ReloadPaths,
                         ::testing::Values(ReloadCase{"ShotsLeft", 3, "Reload Ammo Left", true},
                                           ReloadCase{"Empty", 0, "Reload Out Of Ammo", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RifleTest, AutomaticReloadWaitsItsDelayAndMovesThePlayerOffTheRayLayer) {
  rig.rifle->autoReload = true;
  rig.rifle->autoReloadDelay = 0.5f;
  rig.rifle->currentAmmo = 0;
  app->RunFor(0.45f);
  EXPECT_EQ(rig.rifle->currentAmmo, 0);
  EXPECT_GT(rig.rifle->autoReloadsRunning(), 1) << "every frame of the wait starts one more";
  app->RunFor(0.1f);
  EXPECT_EQ(rig.rifle->currentAmmo, 6);
  EXPECT_EQ(rig.body->layer(), 2);
  app->Frame();
  EXPECT_EQ(state(), "Reload Out Of Ammo");
}

struct ScaleCase {
  KeyCode key;
  float scale;
  const char* text;
};

class TimeScaleKeys : public RifleTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleKeys, SetTheScaleAndItsReadout) {
  Tap(GetParam().key);
  EXPECT_FLOAT_EQ(Time::timeScale, GetParam().scale);
  EXPECT_EQ(rig.timescaleText->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Keys, TimeScaleKeys,
                         ::testing::Values(ScaleCase{KeyCode::Alpha1, 1.0f, "1.0"}, ScaleCase{KeyCode::Alpha2, 0.5f, "0.5"},
                                           ScaleCase{KeyCode::Alpha3, 0.25f, "0.25"}, ScaleCase{KeyCode::Alpha4, 0.1f, "0.1"},
                                           ScaleCase{KeyCode::Alpha5, 0.0f, "0.0"}));

// Both sequences wait in scaled time, so at scale 0 neither advances, however many frames run.
TEST_F(RifleTest, KeyFiveFreezesTheReloadAndGrenadeSequencesUntilTimeRuns) {
  PlayerPrefs::SetInt("GrenadeCount", 2);
  rig.rifle->autoReload = true;
  rig.rifle->autoReloadDelay = 0.5f;
  rig.rifle->grenadeSpawnDelay = 0.3f;
  auto grenade = Marker("Grenade");
  rig.rifle->grenadePrefab = grenade;
  Tap(KeyCode::Alpha5);
  rig.rifle->currentAmmo = 0;
  TapButton("Grenade");
  // Far longer than the delays of 0.5 and 0.3 seconds, which would both have ended if they counted
  // unscaled time.
  app->RunFor(3.0f);
  EXPECT_EQ(rig.rifle->currentAmmo, 0);
  // The grenade is spent when it leaves the hand and not at the tap, so the count still holds
  // both.
  EXPECT_EQ(PlayerPrefs::GetInt("GrenadeCount"), 2);
  Tap(KeyCode::Alpha1);
  // Covers the longer of the two waits, which only now begin to run down.
  app->RunFor(0.6f);
  EXPECT_EQ(rig.rifle->currentAmmo, 6);
  EXPECT_EQ(PlayerPrefs::GetInt("GrenadeCount"), 1);
}

struct GrenadeCase {
  const char* name;
  int held;
  int taps;          // taps on the grenade control, 0.1 s apart
  int thrown;        // grenades that leave the hand
  bool buttonAfter;  // the in-play grenade button still shows
};

class GrenadeButton : public RifleTest, public ::testing::WithParamInterface<GrenadeCase> {};

// A throw starts at the tap but spends the grenade after the spawn delay. With one grenade held, a
// second tap 0.1 seconds later must not spend another, so one is thrown and the count ends at 0,
// not -1.
TEST_P(GrenadeButton, EachThrowSpendsAGrenadeAndTheLastHidesTheButton) {
  const GrenadeCase& c = GetParam();
  PlayerPrefs::SetInt("GrenadeCount", c.held);
  GameObject* button = GameObject::Create("Grenade Button");
  rig.rifle->GrenadeButtonInGame = button;
  auto* count = GameObject::Create("Grenade Count")->AddComponent<Text>();
  // A placeholder that shows whether the rifle wrote the text at all; with no grenade held it must
  // still be there at the end.
  count->text = "held";
  rig.rifle->GrenadeCountIG = count;
  auto grenade = Marker("Grenade");
  rig.rifle->grenadePrefab = grenade;
  for (int i = 0; i < c.taps; ++i) {
    TapButton("Grenade");
    app->Frame();
    // Only the first tap has a clear answer, since a later one may fall into a throw that is still
    // playing.
    if (i == 0) {
      EXPECT_EQ(state() == "GrenadeThrow", c.held > 0);
    }
    app->RunFor(0.1f);
  }
  // Waits out the spawn delay of the last tap, so that no grenade is still to come when they are
  // counted.
  app->RunFor(rig.rifle->grenadeSpawnDelay + 0.05f);
  int grenades = 0;
  // The whole name is compared, so the button and the count text, whose names only begin the same
  // way, are left out.
  for (GameObject* go : AllGameObjects()) grenades += go->name() == "Grenade";
  EXPECT_EQ(grenades, c.thrown);
  EXPECT_EQ(PlayerPrefs::GetInt("GrenadeCount"), c.held - c.thrown);
  EXPECT_EQ(count->text, c.thrown > 0 ? std::to_string(c.held - c.thrown) : "held");
  // Only a throw hides the button. Starting with none held therefore leaves it showing.
  EXPECT_EQ(button->activeSelf(), c.buttonAfter);
}

INSTANTIATE_TEST_SUITE_P(Held, GrenadeButton,
                         ::testing::Values(GrenadeCase{"LastOne", 1, 1, 1, false}, GrenadeCase{"OneOfTwo", 2, 1, 1, true},
                                           GrenadeCase{"NoneHeldThrowsNothing", 0, 1, 0, true},
                                           GrenadeCase{"TwoQuickTapsWithOneThrowOne", 1, 2, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });


TEST_F(RifleTest, AnExhaustedPoolLaunchesNoBulletWhileTheRayStillDamages) {
  rig.pool->gameObject()->SetActive(false);
  rig.pool->amountToPool = 3;
  // Fills the pool with three copies for four shots, so that the last shot finds none free.
  rig.pool->SpawnPool();
  rig.pool->gameObject()->SetActive(true);
  // 149 units at 400 a second take 0.37 seconds, so the first bullet is still in the air, and its
  // copy still in use, when the four taps are done.
  DamageLog* log = Zone("Soldier", Vector3(0, 1.6f, 149), "Enemy", false);
  rig.rifle->fireRate = 40.0f;  // a shot every 25 ms: each tap fires
  app->Frame();
  for (int i = 0; i < 4; ++i) {
    Tap(KeyCode::Mouse0);
    app->RunFor(0.05f);
  }
  EXPECT_EQ(shots(), 4);
  // Four hits of 10 each: the shot without a bullet does the same damage as the others.
  EXPECT_FLOAT_EQ(log->total(), 40.0f);
  int flying = 0;
  for (auto& b : rig.pool->pooledObjects) flying += b->activeSelf();
  EXPECT_EQ(flying, 3);
  EXPECT_EQ(rig.pool->GetPooledObject(), nullptr);
}

TEST_F(RifleTest, BulletsFlyAlongTheViewAtBulletForce) {
  Tap(KeyCode::Mouse0);
  GameObject* b = nullptr;
  for (auto& p : rig.pool->pooledObjects)
    if (p->activeSelf()) b = p.get();
  ASSERT_TRUE(b);
  // The rig has not been turned, so its view points along +z and the whole force of 400 lies on
  // that axis.
  EXPECT_TRUE(b->GetComponent<Rigidbody>()->velocity() == Vector3(0, 0, 400));
}

struct FlashCase {
  const char* name;
  bool random;
  int draw;        // the per-frame draw when random
  bool aiming;
  bool enableFlash;
  bool silencer;
  int flashes;
  bool sparks;
};

class MuzzleEffects : public RifleTest, public ::testing::WithParamInterface<FlashCase> {};

// Without the random mode a flash needs the switch from the hip but not when aiming, and no sparks
// appear. In random mode a draw of 1 gives sparks and a flash, and other draws give neither. The
// silencer removes the flash in each mode but leaves the sparks.
TEST_P(MuzzleEffects, FollowTheRandomAimAndSilencerRules) {
  const FlashCase& c = GetParam();
  auto* flash = GameObject::Create("Flash")->AddComponent<ParticleSystem>();
  auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  // Neither system may start by itself, or its particles would be counted as the rifle's.
  flash->playOnAwake = sparks->playOnAwake = false;
  // Ten seconds without variation keep each particle alive until it is counted.
  flash->startLifetime = sparks->startLifetime = 10.0f;
  flash->lifetimeVariation = sparks->lifetimeVariation = 0.0f;
  SniperScriptLPFP& r = *rig.rifle;
  r.muzzleParticles = flash;
  r.sparkParticles = sparks;
  r.randomMuzzleflash = c.random;
  r.minRandomValue = c.draw;
  // The upper end is left out of the draw, so a range from 1 to 2 can only give 1.
  r.maxRandomValue = c.draw + 1;
  r.enableMuzzleFlash = c.enableFlash;
  r.enableSparks = true;
  r.silencer = c.silencer;
  if (c.aiming) {
    PressButton("Fire2");
    app->RunFrames(5);
  }
  Tap(KeyCode::Mouse0);
  // Makes sure that the shot was fired, so that a count of 0 comes from the rules and not from a
  // missed tap.
  ASSERT_EQ(shots(), 1);
  EXPECT_EQ(flash->particleCount(), c.flashes);
  EXPECT_EQ(sparks->particleCount() > 0, c.sparks);
}

const FlashCase kFlashes[] = {
    {"HipFlash", false, 0, false, true, false, 1, false},
    {"HipFlashSwitchedOff", false, 0, false, false, false, 0, false},
    {"AimedFlashIgnoresTheSwitch", false, 0, true, false, false, 1, false},
    {"SilencedHip", false, 0, false, true, true, 0, false},
    {"SilencedAimed", false, 0, true, true, true, 0, false},
    {"RandomDrawOne", true, 1, false, true, false, 1, true},
    {"RandomDrawOneSilenced", true, 1, false, true, true, 0, true},
    {"RandomOtherDraw", true, 2, false, true, false, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Rules, MuzzleEffects, ::testing::ValuesIn(kFlashes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RifleTest, RunningBlocksAimAndFireFromTheNextFrame) {
  Press(KeyCode::W);
  Press(KeyCode::LeftShift);
  // The run state is set in this frame and blocks aim and fire from the next, so the aim button is
  // pressed only afterwards.
  app->Frame();
  EXPECT_TRUE(rig.rifle->isRunning);
  PressButton("Fire2");
  app->RunFrames(10);
  EXPECT_FALSE(rig.rifle->isAiming);
  Tap(KeyCode::Mouse0);
  EXPECT_EQ(shots(), 0);
  Release(KeyCode::LeftShift);
  // W is still held, so ending the run turns into walking, one frame later.
  app->Frame();
  EXPECT_FALSE(rig.rifle->isRunning);
  EXPECT_FALSE(rig.rifle->anim->GetBool("Walk")) << "walking is set from the last frame's run state";
  app->Frame();
  EXPECT_TRUE(rig.rifle->anim->GetBool("Walk"));
}

TEST_F(RifleTest, HolsterTogglesWithE) {
  Tap(KeyCode::E);
  EXPECT_TRUE(rig.rifle->holstered);
  EXPECT_TRUE(rig.rifle->anim->GetBool("Holster"));
  Tap(KeyCode::E);
  EXPECT_FALSE(rig.rifle->holstered);
  EXPECT_FALSE(rig.rifle->hasBeenHolstered);
}

TEST_F(RifleTest, InspectBlocksFireAndHandReload) {
  Tap(KeyCode::T);
  // Gives the animator time to enter the Inspect state, from which the rifle reads that it is
  // inspecting.
  app->RunFrames(10);
  ASSERT_TRUE(rig.rifle->isInspecting);
  // Two rounds tell both faults apart: a shot would leave 1 and a reload would give 6.
  rig.rifle->currentAmmo = 2;
  Tap(KeyCode::Mouse0);
  Tap(KeyCode::R);
  EXPECT_EQ(rig.rifle->currentAmmo, 2);
  EXPECT_EQ(state(), "Inspect");
}

}  // namespace
}  // namespace sl::game::test

namespace sl::game::test {

namespace {

// Adds a level controller and a kill camera to the scene. Both are made before the rig, so that
// they are already there when the rifle starts.
class RifleInLevelTest : public WeaponTest {
 protected:
  RifleInLevelTest() {
    inGame = OnGameController<DirectorDouble>("Level");
    GameObject* cut = GameObject::Create("Kill Camera");
    cutCamera = cut->AddComponent<Camera>();
    // Off from the start, so that finding it enabled means a cut has happened.
    cutCamera->SetEnabled(false);
    cut->AddComponent<KillCamera>();
    rig = MakeRig();
    RunUntil(1.0f);
  }
  Camera* cutCamera;  // switched on by the kill camera's cut
  DirectorDouble* inGame;
  Rig rig;
};

// No enemies are set on the level here, and a reload by hand cuts all the same; the body stays on
// layer 11.
TEST_F(RifleInLevelTest, AHandReloadAlwaysCutsToTheKillCameraAndKeepsTheLayer) {
  Tap(KeyCode::R);
  EXPECT_TRUE(cutCamera->enabled());
  EXPECT_EQ(rig.body->layer(), 11);
}

TEST_F(RifleInLevelTest, AnAutomaticReloadCutsOnlyWhileEnemiesWereSpawned) {
  rig.rifle->autoReload = true;
  rig.rifle->autoReloadDelay = 0.2f;
  struct Case {
    int enemies;
    bool cuts;
  };
  for (Case c : {Case{0, false}, Case{3, true}}) {
    inGame->AllSpawnEnemyCount = c.enemies;
    // Undoes what the last pass left behind, the cut and the layer, so that each case shows only
    // its own effect.
    cutCamera->SetEnabled(false);
    rig.body->SetLayer(11);
    rig.rifle->currentAmmo = 0;
    // Covers the 0.2 second delay with time to spare, but ends before the kill camera hands back.
    app->RunFor(0.5f);
    EXPECT_EQ(rig.rifle->currentAmmo, 6);
    EXPECT_EQ(cutCamera->enabled(), c.cuts) << c.enemies;
    EXPECT_EQ(rig.body->layer(), 2) << "off the ray layer until the kill camera hands back";
    app->RunFor(3.0f);  // the reload animation ends
  }
}

TEST_F(RifleInLevelTest, TheLevelsHudPiecesWinOverTheRiflesOwn) {
  auto* levelRing = GameObject::Create("Level Ring")->AddComponent<Image>();
  levelRing->fillAmount = 0.0f;
  inGame->CrossHairCount = levelRing;
  app->RunFor(0.5f);
  // The ring began at 0, so the rifle has found the level's ring during play and is filling that
  // one instead of its own.
  EXPECT_GT(levelRing->fillAmount, 0.4f);
  EXPECT_EQ(rig.rifle->readinessRing(), levelRing);
  Tap(KeyCode::Mouse0);
  EXPECT_FLOAT_EQ(levelRing->fillAmount, 0.0f) << "a shot empties the ring";
  // The choice is made piece by piece: the level sets only the ring, so the crosshair still comes
  // from the rifle.
  EXPECT_EQ(rig.rifle->crossHairImage(), rig.crossHair) << "the rifle's own where the level has none";
}

}  // namespace
}  // namespace sl::game::test
