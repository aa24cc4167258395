#pragma once
// The autoplay player. Each frame, after the game has run, it looks at the screen and decides
// what its hands do next: on the menu it taps play; it answers every offer panel first
// (BotOffers: it claims rewards and gifts, rents a better rifle, closes the rest) and lets an ad
// play to its end; on the start panel it watches an ad for the cash gift when one is offered,
// visits the armoury once (BotArmoury: the best rifle and the next badge it can afford), buys a
// health kit when it can afford one and starts the mission; in play it picks the nearest enemy
// it can see from the firing position, turns towards it with the look axes at a human speed,
// raises the scope, waits for the readiness ring and releases the fire control on the head or
// the chest. A barrel with enemies around it comes first (one shot takes them all), and a group
// of soldiers gone to ground together gets a grenade, thrown in an arc that lands on them (as do
// soldiers hiding out of every line of fire once it has had nobody to shoot for a while) — never
// with a civilian or police officer near. It reloads an empty magazine, uses the health kit when
// hurt, never fires with a civilian or police officer in or near the line (and keeps the view
// steady while the shot leaves), leads an alien (only the visible bullet hurts it) and shoots an
// alien running for its ship before anyone else, claims the reward after a mission (in mission 7
// at once, before the level bar moves, so that mission 8 comes next and its claim raises the
// level) and restarts after a failure. Its own random stream (seeded per run) draws its aim
// errors, so the game's stream is its own. Its fixed habits are BotTuning, what its skill changes
// is BotSkill.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "game/bot/BotEyes.h"
#include "game/bot/BotHands.h"
#include "game/bot/BotSkill.h"
#include "game/bot/BotTuning.h"

namespace sl::game {

struct MissionState;

// What the bot is doing, as the screen tells it.
enum class BotPhase {
  Idle,           // nothing to do yet (a load, a scene without the game)
  Menu,           // the menu: it taps play
  StartPanel,     // the briefing: it visits the armoury once, may buy a health kit, then starts
  Armoury,        // the armoury page: it buys and equips what it can afford, then leaves
  OpeningView,    // the kill camera's opening view without the briefing: it starts
  Play,           // the rifle is in its hands
  CutAway,        // the view is away from the player (a reload cut, a death)
  CompletePanel,  // the reward: it waits for the count-ups and claims
  FailedPanel,    // the failure: it restarts
  TrialStart,     // the range between time trials: it taps TIME TRIAL
  TimeTrial,      // a time trial counts down or runs
  Offer,          // an offer panel or an ad over the screen: it answers the panel, the ad plays
};

class AutoPlayer : public Subsystem {
 public:
  explicit AutoPlayer(float skill = 0.8f, uint64_t seed = 1);

  // After the other end-of-frame work, so it sees the frame as drawn.
  int order() const override { return 900; }
  void EndFrame() override;
  void OnSceneLoaded(Scene& scene) override;

  const BotSkill& skill() const { return skill_; }
  const BotTuning& tuning() const { return tuning_; }
  // Logs its phases, targets, shots and the player's health.
  void SetTrace(bool on) { trace_ = on; }
  // Runs this many time trials where the scene has one (the range): it taps the trial's start
  // control, plays each run to its end and stops the application after the last.
  void SetTimeTrials(int runs) { trialsWanted_ = runs; }
  int timeTrialsRun() const { return trialsRun_; }
  BotPhase phase() const { return phase_; }
  // The phase as the trace writes it ("start panel").
  static const char* PhaseName(BotPhase p);
  int shotsFired() const { return shotsFired_; }
  int reloads() const { return reloads_; }
  int grenades() const { return grenades_; }
  int barrelShots() const { return barrelShots_; }
  int healthKitsUsed() const { return heals_; }
  int starts() const { return starts_; }
  int claims() const { return claims_; }
  int restarts() const { return restarts_; }
  int healthKitsBought() const { return bought_; }
  // Rifles and badges bought at the armoury.
  int riflesBought() const { return riflesBought_; }
  int badgesBought() const { return badgesBought_; }
  // Shots held back because a friendly character stood in the line of fire.
  int shotsHeldForFriends() const { return heldForFriends_; }
  // Ads it watched for a cash gift or a rental, and offer panels it answered.
  int adsWatched() const { return adsWatched_; }
  int offersAnswered() const { return offersAnswered_; }

 private:
  // How the bot sees a target from the firing position.
  struct TargetView {
    Vector3 point;  // its aim zone's centre (the chest, else the head)
    float score;    // distance, plus a penalty outside the view: the lower the better
  };

  void SetPhase(BotPhase p);
  // After a tap that should take it off this screen: no tap here for `seconds`.
  void LeaveAfterTap(float seconds) { retapAt_ = phaseTime_ + seconds; }
  bool waitingToLeave() const { return phaseTime_ < retapAt_; }

  // The screens outside play; true when one of them took this frame.
  bool Panels(const MissionState& mission);
  // The open armoury page; false when it is not open.
  bool Armoury(const MissionState& mission);
  bool Menu();
  // The range's time trials: true while it is busy with their controls.
  bool TimeTrials();
  // A practice target it has seen go down in the running trial.
  bool ClearedInTrial(const BotTarget& t) const;
  bool RatePrompt();
  // An ad on the screen, or an offer panel to answer; false when neither.
  bool Offers();
  void FailedPanel();
  void CompletePanel(const MissionState& mission);
  void StartPanel(const MissionState& mission);
  bool OpeningView();

  void Play(const MissionState& mission, float dt);
  SniperScriptLPFP* FindRifle();
  const std::vector<BotTarget>& Seen(bool fresh);
  TargetView View(const BotTarget& t, const Vector3& from, const Camera* camera) const;
  // A clear line from `from` to the target's aim zone or to its head.
  bool ClearShot(const BotTarget& t, const Vector3& from, const Vector3& point) const;
  // A clear line to the point that passes no civilian or police officer closely.
  bool SafeLine(const Vector3& from, const Vector3& point, const BotTarget& t) const;
  // Where to aim at the target's point: ahead of it when only the visible bullet hurts it.
  Vector3 Lead(SniperScriptLPFP* rifle, const Vector3& from, const Vector3& point, float dt);
  bool PickTarget(SniperScriptLPFP* rifle);
  void TraceUnreachable(const std::vector<BotTarget>& all, const Vector3& from) const;
  // The point to aim at on the current target, false when no zone has a clear line.
  bool AimPoint(const Vector3& from, Vector3& point, float& radiusDegrees);
  void DrawAimError();
  // Makes a barrel with enemies around it the target; true when it did.
  bool PickBarrel(const Vector3& from, float range);
  // Looks for a group in cover to throw at, or turns the throw onto it and throws; true while
  // the hands are busy with the throw.
  bool Grenade(SniperScriptLPFP* rifle, const Vector3& from, const Vector3& forward, bool scoped, float dt);
  // Turns by part of the error a frame, led by the target's motion across the view (degrees a frame).
  void Turn(const Vector3& forward, float yawErr, float pitchErr, bool scoped, float dt, float leadYaw = 0.0f,
            float leadPitch = 0.0f);

  BotSkill skill_;
  BotTuning tuning_;
  std::mt19937_64 rng_;
  BotHands hands_;
  BotPhase phase_ = BotPhase::Idle;
  float phaseTime_ = 0.0f;    // seconds in this phase
  float retapAt_ = 0.0f;      // phase time before which a tap that should leave is not repeated
  bool boughtThisPanel_ = false;
  bool armouryVisited_ = false;  // this scene's briefing has been to the armoury
  bool giftAsked_ = false;       // this scene's gift button has been tapped
  bool rentTried_ = false;       // an ad has been watched for this scene's rental
  bool trace_ = false;
  float rewardSeen_ = -1.0f;  // phase time at which the reward was given
  float poppedIn_ = -1.0f;    // phase time at which the complete panel popped in

  ObjectRef<SniperScriptLPFP> rifle_;
  int rifleLook_ = 0;              // frame of the next look for a missing rifle
  std::vector<BotTarget> seen_;    // the enemies standing, refreshed a few times a second
  float seenAge_ = 1.0f;

  BotTarget target_;
  bool hasTarget_ = false;
  float reaction_ = 0.0f;     // seconds before it starts to turn to the new target
  float unseen_ = 0.0f;       // seconds the target has had no clear line
  float sinceClear_ = 0.0f;   // seconds since the current target last had a clear line
  float lastHealth_ = 100.0f;  // for the trace
  float settled_ = 0.0f;      // seconds the crosshair has rested on the point
  float noTarget_ = 0.0f;     // seconds without a target
  float errYaw_ = 0.0f, errPitch_ = 0.0f;  // this shot's aim error, degrees
  float reloadWait_ = 0.0f, healWait_ = 0.0f, grenadeWait_ = 0.0f, fireWait_ = 0.0f;
  int squeeze_ = 0;           // frames the view holds still for the shot being fired

  // A target held back because a civilian stood near the line, until then.
  const Component* blocked_ = nullptr;
  float blockedUntil_ = 0.0f;

  // The aim point's motion, for the bullet's lead.
  const Component* pointOwner_ = nullptr;
  Vector3 lastPoint_;
  Vector3 pointVelocity_;

  float explosiveLook_ = 0.0f;  // seconds to the next look for a barrel or a group in cover
  bool throwing_ = false;       // turning a grenade throw onto grenadeAt_
  Vector3 grenadeAt_;
  int grenadeGroup_ = 0;        // soldiers in the group thrown at
  float throwTime_ = 0.0f;      // seconds spent turning the throw

  // The target's motion across the view.
  const Component* leadOwner_ = nullptr;
  bool leadValid_ = false;
  float lastWantYaw_ = 0.0f, lastWantPitch_ = 0.0f, leadYaw_ = 0.0f, leadPitch_ = 0.0f;

  // The look response it has learnt: degrees of turn per unit of axis.
  float gainX_, gainY_;
  float lastAxisX_ = 0.0f, lastAxisY_ = 0.0f;
  float lastYaw_ = 0.0f, lastPitch_ = 0.0f;
  bool lastValid_ = false;

  int trialsWanted_ = 0, trialsRun_ = 0;
  bool trialRunning_ = false;
  std::vector<int> trialCleared_;  // ids of the practice targets seen down in this run
  float trialsDoneFor_ = 0.0f;     // seconds since the last run ended, once all have run

  int shotsFired_ = 0, reloads_ = 0, grenades_ = 0, heals_ = 0, starts_ = 0, claims_ = 0, restarts_ = 0,
      bought_ = 0, heldForFriends_ = 0, riflesBought_ = 0, badgesBought_ = 0, barrelShots_ = 0, adsWatched_ = 0,
      offersAnswered_ = 0;
};

}  // namespace sl::game
