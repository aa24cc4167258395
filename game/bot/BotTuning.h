#pragma once
// The autoplay player's fixed habits, the same at every skill (BotSkill holds what the skill
// changes): how long it reads a panel and waits for a screen to go after a tap, when it heals,
// reloads and throws, how it picks and keeps a target and how it learns the look response.

namespace sl::game {

struct BotTuning {
  // Panels.
  float readSeconds = 1.0f;           // a person reads a panel before tapping [Units: s]
  float readFailedSeconds = 2.0f;     // ... and the failure panel a little longer [Units: s]
  float readStartSeconds = 1.5f;      // ... and the briefing before starting [Units: s]
  float armouryTapGap = 0.4f;         // between two taps at the armoury, to read the page [Units: s]
  float afterAd = 2.0f;               // after an ad, for what it pays to show [Units: s]
  float claimAfterReward = 5.0f;      // the count-ups run this long after the reward [Units: s]
  float claimAnyway = 25.0f;          // claims at the latest this long into the panel [Units: s]
  float earlyClaimAfterPopIn = 0.2f;  // in mission 7, claims this long after the panel pops in [Units: s]
  // After a tap that should take it off the screen, the bot waits this long for the screen to go
  // before it taps there again [Units: s]. A second claim would advance the mission twice.
  float retapMenu = 6.0f;
  float retapRestart = 5.0f;
  float retapClaim = 25.0f;
  float retapStart = 4.5f;
  float retapOpeningView = 4.0f;
  float retapTrial = 4.0f;            // ... and for a time trial's countdown to begin [Units: s]
  float stopAfterTrials = 2.0f;       // the records stay on screen this long before the stop [Units: s]
  int ratePromptFrames = 20;          // looks for the rate prompt every this many frames
  int openingViewFrames = 10;         // looks for the opening view's start control this often
  int rifleLookFrames = 15;           // looks again for a missing rifle this often
  float seenRefresh = 0.25f;          // refreshes the enemies it sees this often [Units: s]

  // Items and the magazine.
  float lowHealth = 45.0f;            // uses the health kit below this health
  float healWait = 3.0f;              // between two health-kit taps [Units: s]
  float reloadWait = 2.0f;            // between two reload taps [Units: s]
  float grenadeWait = 10.0f;          // between two grenades [Units: s]

  // Explosives.
  float explosiveLook = 0.5f;         // glances at the barrels and groups this often [Units: s]
  float throwSteady = 1.0f;           // the throw leaves once the view is this close [Units: degrees]
  float throwGiveUp = 3.0f;           // gives the throw up after turning this long [Units: s]
  float throwAimHeight = 0.3f;        // throws at the soldiers' feet, this far up [Units: world]
  float stuckSeconds = 6.0f;          // with no one to shoot this long, a grenade goes to those in hiding [Units: s]

  // Targets.
  float defaultRange = 150.0f;        // the shot's reach without a shooting component [Units: world]
  float outOfViewPenalty = 1000.0f;   // added to the distance of a target outside the view [Units: world]
  float keepRatio = 0.7f;             // switches only to a target nearer than this part of the current
  float keepClearSeconds = 0.5f;      // keeps a target that lost its clear line this long [Units: s]
  float nearTargetDegrees = 8.0f;     // a new target this near the crosshair needs a shorter reaction
  float nearReactionFactor = 0.3f;    // ... of this part of the full one
  float dropUnseenSeconds = 1.0f;     // drops a target without a clear line after this long [Units: s]
  float headRadiusFactor = 1.3f;      // aims at the head when it looks wider than this many aim errors
  int traceFrames = 300;              // the trace lists unreachable targets this often
  float traceRayLength = 400.0f;      // [Units: world]

  // Protected characters and aliens.
  float fleeingFirst = 10000.0f;      // a fleeing alien counts this much nearer [Units: world]
  float friendMargin = 0.35f;         // clearance kept from protected characters along the shot [Units: world]
  float pastTarget = 4.0f;            // ... on the line to the target and this far past it [Units: world]
  float blockedSeconds = 2.0f;        // a target held back for a civilian is left alone this long [Units: s]
  float pointBlend = 0.2f;            // share of a frame's motion in the aim point's smoothed speed

  // Aim and fire.
  float holdAimDegrees = 12.0f;       // raises the scope within this error [Units: degrees]
  float releaseAimSeconds = 2.0f;     // lowers it after this long without a target [Units: s]
  float cutAwayReleaseSeconds = 1.0f;  // lowers it after this long cut away [Units: s]
  float minTolerance = 0.004f;        // the crosshair rests on the point within at least this [Units: degrees]
  float toleranceFactor = 0.45f;      // ... or this part of the zone's angular radius
  float fireWait = 0.3f;              // between two shots [Units: s]

  // Turning.
  float initialGainX = 0.5f;          // assumed degrees of turn per unit of "Mouse X" before learning
  float initialGainY = 0.3f;          // ... of "Mouse Y"
  float gainBlend = 0.5f;             // weight of the newest measurement of the gain
  float minGain = 0.02f, maxGain = 20.0f;  // measurements outside are ignored
  float minAxis = 0.02f;              // axis values too small to measure the gain by
  float minTurnDegrees = 1e-4f;       // turns too small to measure the gain by
  float minFrameSeconds = 1e-4f;      // the shortest frame a turn step is sized for [Units: s]
  float errorStep = 0.6f;             // part of the aim error turned in one frame
  float leadFactor = 1.5f;            // frames of the target's motion added to the step
  float leadBlend = 0.5f;             // weight of the newest frame of the target's motion
};

}  // namespace sl::game
