// Bursts, the firing test and the shots of the attack action.
#include <set>

#include "AiFixture.h"
#include "engine/animation/Animator.h"
#include "game/ai/AttackAction.h"
#include "game/ai/FindCoverAction.h"
#include "game/ai/TakeCoverAction.h"
#include "game/progress/PlayerSettings.h"

namespace sl::aitest {
namespace {

// Checks the attack action's burst sizes, firing test and shots, the two cover actions that
// interrupt a burst, and what the difficulty does to them. The tests call the actions directly on
// a soldier in place of its state machine, so timed tests set the frame time themselves. State
// passes through the soldier's variables: shotsInRound is the burst's size, currentShots what is
// spent, and startShootTimer how long the gun has been held on target. Cover is added after
// set-up, so those tests build the navigation mesh again.
struct Combat : AiLevel {
  void SetUp() override {
    Floor();
    BuildNav();
  }
};

TEST_F(Combat, BurstSizesDrawFromHalfTheMaximumUpToIt) {
  Player({0, 0, 20});
  StateController* soldier = Soldier({0, 0, 0});
  AttackAction attack;
  struct Case {
    int maximumBurst;
    // Half is a whole-number division and the maximum itself is left out: 7 gives 3 to 6, 2 gives
    // 1, and 1 gives 0, an empty burst.
    std::set<int> sizes;
  } cases[] = {{7, {3, 4, 5, 6}}, {1, {0}}, {2, {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maximumBurst);
    soldier->maximumBurst = c.maximumBurst;
    std::set<int> seen;
    // With four possible sizes, 200 draws make it practically impossible to miss one by chance.
    for (int i = 0; i < 200; ++i) {
      attack.OnEnableAction(soldier);
      seen.insert(static_cast<int>(soldier->variables.shotsInRound));
      EXPECT_EQ(soldier->variables.currentShots, 0.0f);
    }
    EXPECT_EQ(seen, c.sizes);
  }
}

TEST_F(Combat, AnEmptyBurstEndsAtOnce) {
  Player({0, 0, 20});
  StateController* soldier = Soldier({0, 0, 0});
  soldier->maximumBurst = 1;
  AttackAction attack;
  attack.OnEnableAction(soldier);
  // A burst is over once currentShots reaches shotsInRound; here both are 0 before a shot is
  // fired.
  EXPECT_LE(soldier->variables.shotsInRound, soldier->variables.currentShots);
}

TEST_F(Combat, CanShootNeedsTheGunUpOnTargetAndHeld) {
  Player({0, 0, 20});
  StateController* soldier = Soldier({0, 0, 0});
  EnemyAnimation* anim = soldier->enemyAnimation.get();
  ASSERT_TRUE(anim->gunMuzzle);
  // No frame runs in this test, so the muzzle stays where it was read and the rows placed around
  // it hold.
  const Vector3 muzzle = anim->gunMuzzle->position();
  AttackAction attack;
  struct Case {
    const char* what;
    bool aiming;
    // In degrees, with the limit of 30 itself refused. A target within half a unit of the muzzle
    // passes whatever the angle: 0.4 away fires at 45 degrees, 0.51 away does not.
    float gap;
    Vector3 target;
    // One second is well past the 0.2 s start delay, so in the other rows the delay is not what
    // decides; 0.1 s is too short.
    float heldFor;
    bool fires;
  } cases[] = {
      {"gun down", false, 0.0f, {0, 1, 20}, 1.0f, false},
      {"on target", true, 10.0f, {0, 1, 20}, 1.0f, true},
      {"just inside the gap", true, 29.9f, {0, 1, 20}, 1.0f, true},
      {"at the gap", true, 30.0f, {0, 1, 20}, 1.0f, false},
      {"off target", true, 45.0f, {0, 1, 20}, 1.0f, false},
      {"off target but at the muzzle", true, 45.0f, muzzle + Vector3{0.4f, 0, 0}, 1.0f, true},
      {"off target just beyond half a unit", true, 45.0f, muzzle + Vector3{0.51f, 0, 0}, 1.0f, false},
      {"raised too recently", true, 0.0f, {0, 1, 20}, 0.1f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    soldier->SetAiming(c.aiming);
    // Written straight into the animation, so the angle is exact and no pose has to be reached.
    anim->currentAimAngleGap = c.gap;
    soldier->personalTarget = c.target;
    soldier->variables.startShootTimer = c.heldFor;
    EXPECT_EQ(attack.CanShoot(soldier), c.fires);
  }
}

TEST_F(Combat, TheFirstShotWaitsForTheStartDelay) {
  Player({0, 0, 20});
  StateController* soldier = Soldier({0, 0, 0});
  soldier->SetAiming(true);
  soldier->enemyAnimation->currentAimAngleGap = 0.0f;
  soldier->personalTarget = {0, 1, 20};
  AttackAction attack;
  Time::deltaTime = 0.05f;
  // Counts refused calls. Each refusal adds a frame to the timer, so four of them make 0.2 s and
  // the fifth call passes. The limit of 100 stops a gun that never fires from hanging the loop.
  int tries = 0;
  while (!attack.CanShoot(soldier) && tries < 100) ++tries;
  EXPECT_EQ(tries, 4) << "0.2 s of 0.05 s frames";
}

TEST_F(Combat, StraightShotsHitThePlayerAndCountOnePerCycle) {
  Player({0, 0, 15});
  StateController* soldier = Soldier({0, 0, 0});
  // No spread, so each shot flies straight at the target and hits can be compared with shots.
  soldier->GunShotErrorRate = 0.0f;
  soldier->bullets = 20;
  AttackAction attack;
  const Vector3 target = player->transform()->position();
  Time::deltaTime = 1.0f / 60.0f;
  for (int i = 0; i < 100; ++i) {
    soldier->personalTarget = target;
    attack.Shoot(soldier);
  }
  // A cycle: the shot, then the timer climbs past 0.1 s plus two frames; then it counts.
  const float shots = soldier->variables.currentShots;
  // The wait of 0.1 s plus two frames is about 8 frames at 60 a second. With the frames that fire
  // and count, 100 frames hold about ten or eleven cycles, and the bounds leave one or so either
  // way.
  EXPECT_GE(shots, 9.0f);
  EXPECT_LE(shots, 12.0f);
  // A hit lands at the start of a cycle and the shot is counted at its end, so the hits may be one
  // ahead when the loop stops.
  EXPECT_GE(static_cast<float>(playerHealth->hits), shots);
  EXPECT_LE(static_cast<float>(playerHealth->hits), shots + 1.0f);
  // The magazine goes down when the shot is counted, so it follows currentShots and not the hits.
  EXPECT_EQ(soldier->bullets, 20 - static_cast<int>(shots));
  EXPECT_EQ(playerHealth->lastOrigin.get(), soldier->gameObject());
  EXPECT_FLOAT_EQ(playerHealth->health, 100.0f - 5.0f * static_cast<float>(playerHealth->hits));
}

TEST_F(Combat, AnEmptyMagazineStaysEmpty) {
  Player({0, 0, 15});
  StateController* soldier = Soldier({0, 0, 0});
  soldier->bullets = 1;
  soldier->personalTarget = player->transform()->position();
  AttackAction attack;
  Time::deltaTime = 1.0f / 60.0f;
  for (int i = 0; i < 40; ++i) attack.Shoot(soldier);
  EXPECT_EQ(soldier->bullets, 0);
  // The 40 frames hold several cycles. Shots go on being counted after the single bullet is gone,
  // so the burst can still end, while the magazine must not go below 0.
  EXPECT_GE(soldier->variables.currentShots, 2.0f);
}

TEST_F(Combat, FindingCoverEndsTheBurstAndTakingNoneStandsBriefly) {
  Player({0, 0, 20});
  Cover({3, 0.75f, 6}, {2, 1.5f, 1});
  // The mesh from set-up was made before the box existed and would lead through it.
  BuildNav();
  StateController* soldier = Soldier({0, 0, 0});
  soldier->coverLookup->Setup(general->coverMask);
  soldier->personalTarget = player->transform()->position();
  soldier->variables.shotsInRound = 5;
  // Nothing of the five is spent yet, so the 5 read after the search shows that the action closed
  // the burst and not the shooting.
  soldier->variables.currentShots = 0;
  FindCoverAction find;
  find.OnEnableAction(soldier);
  EXPECT_FALSE(soldier->CoverSpot().IsInfinite());
  EXPECT_EQ(soldier->variables.currentShots, 5.0f);
  EXPECT_EQ(soldier->coverHash, soldier->coverLookup->coverHashCodes[0]);

  TakeCoverAction take;
  take.OnEnableAction(soldier);
  // With a spot the soldier crouches for 2 to 4 seconds; without one, below, it stands for 0.1.
  EXPECT_GE(soldier->variables.coverTime, 2.0f);
  EXPECT_LE(soldier->variables.coverTime, 4.0f);
  EXPECT_TRUE(soldier->Crouching());

  soldier->SetCrouch(false);
  // An infinite position means that the soldier has no cover spot.
  soldier->SetCoverSpot(Vector3::positiveInfinity);
  take.OnEnableAction(soldier);
  EXPECT_FLOAT_EQ(soldier->variables.coverTime, 0.1f);
  EXPECT_FALSE(soldier->Crouching());
}

TEST_F(Combat, ASpotNearAnotherSoldiersIsRefusedAndTheSoldierStays) {
  Player({0, 0, 20});
  Cover({3, 0.75f, 6}, {2, 1.5f, 1});
  BuildNav();
  StateController* soldier = Soldier({0, 0, 0});
  StateController* other = Soldier({6, 0, 0});
  soldier->coverLookup->Setup(general->coverMask);
  soldier->personalTarget = player->transform()->position();
  // Asks for the spot the soldier would choose, so that the other soldier can be given one half a
  // unit from it.
  auto [id, spot] = soldier->coverLookup->GetBestCoverSpot(soldier);
  ASSERT_NE(id, -1);
  other->SetCoverSpot(spot + Vector3{0.5f, 0, 0});
  // Sends the soldier elsewhere first. Afterwards the destination must be back at its own feet,
  // which shows that the refusal stops it and does not merely leave it alone.
  soldier->nav->SetDestination({0, 0, 15});
  FindCoverAction find;
  find.OnEnableAction(soldier);
  EXPECT_TRUE(soldier->CoverSpot().IsInfinite());
  EXPECT_EQ(soldier->coverHash, -1);
  EXPECT_LT(Vector3::Distance(soldier->nav->destination(), soldier->transform()->position()), 0.3f);
}


// The difficulty reaches the soldiers through their own stats: set it, and the next frame's
// soldiers shoot with its spread, start delay and damage.
void PlayAt(Application& app, Difficulty d) {
  PlayerSettings::Set(Setting::Difficulty, static_cast<float>(d));
  app.RunFrames(1);
}

TEST_F(Combat, HardRaisesTheSoldiersHitRateAndEasyLowersIt) {
  Player({0, 0, 40});
  StateController* soldier = Soldier({0, 0, 0});
  soldier->bullets = 1000;
  const Vector3 target = player->transform()->position();
  constexpr int kShots = 200;
  auto hits = [&](Difficulty d, uint64_t seed) {
    PlayAt(app, d);
    soldier->GunShotErrorRate = 0.02f;
    // The three difficulties replay the same random draws for a seed, so the spread is what
    // differs. Seeding comes after PlayAt, so draws made in its frame cannot shift the sequence.
    Random::InitState(seed);
    // A dead player stops counting hits, and three rounds of 200 shots at about 5 points each
    // would kill one with ordinary health.
    playerHealth->health = 1e9f;
    int before = playerHealth->hits;
    AttackAction attack;
    for (int i = 0; i < kShots; ++i) {
      soldier->personalTarget = target;
      // Casts the shot directly, past the firing test and the burst timing, so each pass is one
      // shot.
      attack.CastShot(soldier);
    }
    return playerHealth->hits - before;
  };
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    const int easy = hits(Difficulty::Easy, seed), normal = hits(Difficulty::Normal, seed),
              hard = hits(Difficulty::Hard, seed);
    EXPECT_LT(easy, normal);
    EXPECT_LT(normal, hard);
  }
}

TEST_F(Combat, TheDifficultyScalesTheStartDelayAndTheDamageOfAHit) {
  Player({0, 0, 15});
  StateController* soldier = Soldier({0, 0, 0});
  soldier->bullets = 20;
  // Normal is the base of 0.2 s and 5 points. Easy waits six frames, or 0.3 s, and does 0.7 of the
  // damage; Hard waits three, or 0.15 s, and does 1.4 times it.
  struct Case {
    Difficulty difficulty;
    int framesBeforeTheFirstShot;  // of 0.05 s
    float damage;                  // of the class's 5
  } cases[] = {{Difficulty::Easy, 6, 3.5f}, {Difficulty::Normal, 4, 5.0f}, {Difficulty::Hard, 3, 7.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(PlayerSettings::DifficultyName(c.difficulty));
    PlayAt(app, c.difficulty);
    AttackAction attack;
    soldier->SetAiming(true);
    soldier->enemyAnimation->currentAimAngleGap = 0.0f;
    soldier->personalTarget = player->transform()->position();
    // The case before left the timer past its delay, and the gun would fire at once.
    soldier->variables.startShootTimer = 0.0f;
    // Set after PlayAt, because the frame run there can bring its own frame time.
    Time::deltaTime = 0.05f;
    int tries = 0;
    while (!attack.CanShoot(soldier) && tries < 100) ++tries;
    EXPECT_EQ(tries, c.framesBeforeTheFirstShot);

    soldier->GunShotErrorRate = 0.0f;
    // The health is not restored between cases, so the damage is taken as a difference. The three
    // hits cost 15.5 together and the player stays alive.
    const float before = playerHealth->health;
    attack.CastShot(soldier);
    EXPECT_FLOAT_EQ(before - playerHealth->health, c.damage);
  }
}

}  // namespace
}  // namespace sl::aitest
