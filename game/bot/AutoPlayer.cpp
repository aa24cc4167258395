/*
 * Plays the game through its touch controls and buttons, one decision round per EndFrame. Panels
 * goes first and deals with the screen that is up; Play aims and shoots only when Panels leaves
 * the frame free. A phase names the current situation, and phaseTime_, restarted at each change,
 * paces the taps. In play a target passes from PickTarget through AimPoint and Lead to Turn, which
 * makes look input of the angle error, and a settled aim ends in a tap on the fire control. The
 * chosen target, the countdown timers and the learned gains are kept between frames.
 */
#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Profiler.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchControls.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/services/AdPresenter.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bot/BotArmoury.h"
#include "game/bot/BotExplosives.h"
#include "game/bot/BotOffers.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/mission/MissionComplete.h"
#include "game/mission/MissionState.h"
#include "game/mission/MissionTable.h"
#include "game/mission/StartCountdown.h"
#include "game/mission/TPSBundleTimeTrial.h"
#include "game/scenes/MainMenu_Korvid.h"
#include "game/shop/ArmouryPanel.h"
#include "game/weapon/PlayerShooting.h"
#include "game/weapon/SniperScriptLPFP.h"
#include "game/weapon/TargetScript.h"

namespace sl::game {

namespace {

// Zero along +z and growing towards +x: (0, 0, 1) gives 0 degrees and (1, 0, 0) gives 90. The
// length of v does not matter.
float YawOf(const Vector3& v) { return Mathf::Rad2Deg * std::atan2(v.x, v.z); }
// Expects a unit vector. The clamp keeps a y such as 1.0000001, left by rounding, from making asin
// return NaN.
float PitchOf(const Vector3& v) { return Mathf::Rad2Deg * std::asin(Mathf::Clamp(v.y, -1.0f, 1.0f)); }

// The angular radius of a zone seen from a point, degrees.
float AngularRadius(const Collider* zone, const Vector3& from) {
  // The shortest side counts, so a thin zone is not overrated: a box of 0.5 by 1.8 by 0.3 has r
  // 0.15 and, seen from 10 away, a radius of about 0.86 degrees. The floor of 0.01 avoids a
  // division by zero.
  Vector3 s = zone->bounds().size();
  float r = 0.5f * std::min({s.x, s.y, s.z});
  float d = std::max(0.01f, Vector3::Distance(from, zone->bounds().center));
  return Mathf::Rad2Deg * std::atan(r / d);
}

// The zone the bot aims at by default: the chest, else the head.
const Collider* AimZone(const BotTarget& t) { return t.chest.get() ? t.chest.get() : t.head.get(); }

constexpr uint64_t kStreamSalt = 0x5eedb07ULL;  // keeps the bot's stream apart from the game's seed

}  // namespace

// The same skill and seed start the same stream of aim errors. Members are initialised in the
// order of their declaration, so tuning_ has to be declared before the two gains that read it.
AutoPlayer::AutoPlayer(float skill, uint64_t seed)
    : skill_(BotSkill::FromSkill(skill)), rng_(seed ^ kStreamSalt), gainX_(tuning_.initialGainX), gainY_(tuning_.initialGainY) {
  DrawAimError();
}

const char* AutoPlayer::PhaseName(BotPhase p) {
  switch (p) {
    case BotPhase::Idle: return "idle";
    case BotPhase::Menu: return "menu";
    case BotPhase::StartPanel: return "start panel";
    case BotPhase::Armoury: return "armoury";
    case BotPhase::OpeningView: return "opening view";
    case BotPhase::Play: return "play";
    case BotPhase::CutAway: return "cut away";
    case BotPhase::CompletePanel: return "complete panel";
    case BotPhase::FailedPanel: return "failed panel";
    case BotPhase::TrialStart: return "time trial start";
    case BotPhase::TimeTrial: return "time trial";
    case BotPhase::Offer: return "offer";
  }
  return "?";
}

void AutoPlayer::SetPhase(BotPhase p) {
  // The handlers call this each frame, so an unchanged phase must leave the clock alone; otherwise
  // phaseTime_ would never reach the reading times.
  if (p == phase_) return;
  if (trace_) Debug::Log(std::string("bot: ") + PhaseName(p) + " (" + std::to_string(Time::unscaledTime) + " s)");
  phase_ = p;
  phaseTime_ = 0.0f;
  retapAt_ = 0.0f;
  // These belong to one visit to a panel: the health kit may be tried again, and the two times go
  // back to -1, which stands for not seen yet.
  boughtThisPanel_ = false;
  rewardSeen_ = -1.0f;
  poppedIn_ = -1.0f;
}

// Drops what belonged to the old scene: the rifle, the seen targets and the once-per-scene marks
// for armoury, gift and rent. The counters and the learned gains are kept.
void AutoPlayer::OnSceneLoaded(Scene&) {
  rifle_ = nullptr;
  rifleLook_ = 0;
  seen_.clear();
  seenAge_ = 1.0f;
  hasTarget_ = false;
  lastValid_ = false;
  armouryVisited_ = false;
  giftAsked_ = false;
  rentTried_ = false;
  SetPhase(BotPhase::Idle);
  hands_.ReleaseAll();
}

// Draws a separate normal error for yaw and pitch. With aimErrorDegrees at 1, about two draws in
// three lie within 1 degree on each axis.
void AutoPlayer::DrawAimError() {
  std::normal_distribution<float> n(0.0f, skill_.aimErrorDegrees);
  errYaw_ = n(rng_);
  errPitch_ = n(rng_);
}

// Hands out the known rifle while it is active and otherwise searches at most once per
// rifleLookFrames. Between searches the result may be null or inactive, so callers have to check
// both.
SniperScriptLPFP* AutoPlayer::FindRifle() {
  SniperScriptLPFP* r = rifle_.get();
  if (r && r->gameObject()->activeInHierarchy()) return r;
  // An inactive one may be a stored copy while the live one is elsewhere: look again now and then.
  if (Time::frameCount < rifleLook_) return r;
  rifle_ = BotEyes::Rifle();
  rifleLook_ = Time::frameCount + tuning_.rifleLookFrames;
  return rifle_.get();
}

// Returns a reference to the shared list, which the next refresh replaces. Pointers into it must
// not outlive that, which is why a chosen target is copied into target_.
const std::vector<BotTarget>& AutoPlayer::Seen(bool fresh) {
  if (fresh || seenAge_ >= tuning_.seenRefresh) {
    seen_ = BotEyes::Targets();
    seenAge_ = 0.0f;
  }
  return seen_;
}

void AutoPlayer::EndFrame() {
  static const int kBotScope = Profiler::Id("bot");
  ProfileScope scope(kBotScope);
  const float dt = Time::unscaledDeltaTime;
  seenAge_ += dt;
  hands_.Tick();
  phaseTime_ += dt;
  // Read once, so that Panels and Play judge the same state of the mission.
  const MissionState mission = MissionState::Read();
  if (Panels(mission)) return;
  Play(mission, dt);
}

// Starts time trials and counts them until trialsWanted_ is reached. It returns true only while it
// is waiting to start a run; during a run it returns false, so the other panels and Play go on as
// usual.
bool AutoPlayer::TimeTrials() {
  auto* countdown = FindObjectOfType<StartCountdown>();
  auto* trial = countdown ? countdown->GetComponent<TPSBundleTimeTrial>() : nullptr;
  if (!trial) return false;
  // The countdown counts as running too, so the restart button is not tapped again before the
  // clock starts.
  bool running = countdown->enabled() || (trial->enabled() && (trial->isTimerRunning || trial->startPending()));
  if (running) {
    // Done once per run. Play sets its own phase each frame, so setting this one every frame as
    // well would keep restarting phaseTime_.
    if (!trialRunning_) {
      SetPhase(BotPhase::TimeTrial);
      trialCleared_.clear();
    }
    trialRunning_ = true;
    // A person remembers which targets of the run are done, though they rise again.
    if (trial->isTimerRunning)
      for (TargetScript* plate : FindObjectsOfType<TargetScript>())
        if ((plate->isHit || plate->dead) &&
            std::find(trialCleared_.begin(), trialCleared_.end(), plate->GetInstanceID()) == trialCleared_.end())
          trialCleared_.push_back(plate->GetInstanceID());
    return false;
  }
  // The first frame after a run: clearing the mark makes the run count and get logged once.
  if (trialRunning_) {
    trialRunning_ = false;
    ++trialsRun_;
    Debug::Log("bot: time trial " + std::to_string(trialsRun_) + " in " + TPSBundleTimeTrial::Label(trial->totalTime) +
               " s, best " + trial->bestTimeLabel + ", perfect " + trial->perfectTimeLabel);
  }
  // With enough runs done the bot plays on for stopAfterTrials seconds and then quits the
  // application.
  if (trialsRun_ >= trialsWanted_) {
    trialsDoneFor_ += Time::unscaledDeltaTime;
    if (trialsDoneFor_ > tuning_.stopAfterTrials) Application::Quit();
    return false;
  }
  SetPhase(BotPhase::TrialStart);
  hands_.ReleaseAll();
  if (phaseTime_ > tuning_.readSeconds && !waitingToLeave() && !hands_.tapBusy())
    if (Button* start = BotEyes::ButtonCalling("Restart"); start && hands_.TapButton(start))
      LeaveAfterTap(tuning_.retapTrial);
  return true;
}

// Lets PickTarget pass over practice targets already hit in this run, even when they stand again.
// Outside a run nothing counts as cleared.
bool AutoPlayer::ClearedInTrial(const BotTarget& t) const {
  return trialRunning_ && t.practice && t.owner &&
         std::find(trialCleared_.begin(), trialCleared_.end(), t.owner->GetInstanceID()) != trialCleared_.end();
}

// The order is the priority: the first handler that returns true takes the frame, and Play does
// not run.
bool AutoPlayer::Panels(const MissionState& mission) {
  if (trialsWanted_ > 0 && TimeTrials()) return true;
  // Past this line mission.level is not null, which StartPanel and Armoury rely on when they read
  // prices and cash. Without a level or a menu the result is false and Play runs.
  if (!mission.level) return Menu();
  if (RatePrompt()) return true;
  if (Offers()) return true;
  if (mission.failedPanel) {
    FailedPanel();
    return true;
  }
  if (mission.completePanel) {
    CompletePanel(mission);
    return true;
  }
  if (Armoury(mission)) return true;
  if (mission.startPanel) {
    StartPanel(mission);
    return true;
  }
  return OpeningView();
}

bool AutoPlayer::Menu() {
  // Its play button leads to the game scene.
  MainMenu_Korvid* menu = FindObjectOfType<MainMenu_Korvid>();
  if (!menu) return false;
  // From here the menu keeps the frame even when its button cannot be tapped yet.
  SetPhase(BotPhase::Menu);
  Button* play = menu->StartButton.get();
  if (play && play->gameObject()->activeInHierarchy() && play->IsInteractable() && phaseTime_ > tuning_.readSeconds &&
      !waitingToLeave() && hands_.TapButton(play))
    LeaveAfterTap(tuning_.retapMenu);
  return true;
}

// Searches only on frames divisible by ratePromptFrames. It sets no phase, so the clock of the
// panel underneath runs on.
bool AutoPlayer::RatePrompt() {
  // The prompt covers the panels: "later".
  if (phaseTime_ <= tuning_.readSeconds || waitingToLeave() || hands_.tapBusy() ||
      Time::frameCount % tuning_.ratePromptFrames != 0)
    return false;
  Button* later = BotEyes::ButtonCallingWith("RateClick", false);
  if (!later) return false;
  if (trace_) Debug::Log("bot: answers the rate prompt later");
  hands_.TapButton(later);
  return true;
}

void AutoPlayer::FailedPanel() {
  SetPhase(BotPhase::FailedPanel);
  hands_.ReleaseAll();
  if (phaseTime_ <= tuning_.readFailedSeconds || waitingToLeave()) return;
  // The restart is counted only when the hand accepts the tap; a refused tap is tried again in a
  // later frame.
  if (Button* b = BotEyes::ButtonCalling("MissionRestart"))
    if (hands_.TapButton(b)) {
      ++restarts_;
      LeaveAfterTap(tuning_.retapRestart);
    }
}

void AutoPlayer::CompletePanel(const MissionState& mission) {
  SetPhase(BotPhase::CompletePanel);
  hands_.ReleaseAll();
  const MissionComplete* reward = mission.reward;
  // Stores the phase time of the first frame that shows the reward, and the next line does so for
  // the pop-in. Later frames leave both as they are.
  if (reward && reward->ScoreCheck && rewardSeen_ < 0.0f) rewardSeen_ = phaseTime_;
  if (reward && reward->Tesing && poppedIn_ < 0.0f) poppedIn_ = phaseTime_;
  // If the reward shows 3 s into the phase and claimAfterReward is 2, the claim is due just after
  // 5 s. claimAnyway covers a panel whose reward is never seen.
  bool ready = (rewardSeen_ >= 0.0f && phaseTime_ - rewardSeen_ > tuning_.claimAfterReward) ||
               phaseTime_ > tuning_.claimAnyway;
  // Mission 8 follows only a claim in mission 7 before its level bar moves (the claim still pays
  // the reward): there it claims as soon as the panel has popped in, so a round plays all eight.
  if (reward && reward->LevelStaticCount + 1 == MissionTable::kMissionsPerLevel && !reward->LevelComplete && poppedIn_ >= 0.0f &&
      phaseTime_ - poppedIn_ > tuning_.earlyClaimAfterPopIn)
    ready = true;
  if (!ready || waitingToLeave()) return;
  if (Button* b = BotEyes::ButtonCalling("Claim"))
    if (hands_.TapButton(b)) {
      ++claims_;
      LeaveAfterTap(tuning_.retapClaim);
    }
}

// Works through the panel in a fixed order: gift, armoury, health kit, start. Each accepted tap
// ends the frame, so at most one button is tapped per frame.
void AutoPlayer::StartPanel(const MissionState& mission) {
  SetPhase(BotPhase::StartPanel);
  hands_.ReleaseAll();
  if (phaseTime_ < tuning_.readSeconds || waitingToLeave()) return;
  if (!giftAsked_)
    if (Button* gift = BotOffers::Gift())
      if (hands_.TapButton(gift)) {
        Debug::Log("bot: watches an ad for the cash gift");
        // Set only after an accepted tap, so a refused one does not use up the gift for this
        // scene.
        giftAsked_ = true;
        ++adsWatched_;
        LeaveAfterTap(tuning_.afterAd);
        return;
      }
  if (!armouryVisited_)
    if (Button* open = BotEyes::ButtonCalling("Open"))
      if (hands_.TapButton(open)) {
        armouryVisited_ = true;
        return;
      }
  if (!boughtThisPanel_) {
    // Set before the price is checked: one try per visit, even when the cash falls short. Coming
    // back from the armoury is a new phase, so the kit is then weighed against the cash that is
    // left.
    boughtThisPanel_ = true;
    Button* buy = BotEyes::ButtonCalling("buyItem", "Health");
    const float price = mission.level->HealthPrice;
    Text* cashText = mission.level->CashText.get();
    // Without a cash text the balance counts as 0, and a kit with a price above 0 is not bought.
    int cash = cashText ? BotEyes::NumberIn(cashText->text, 0) : 0;
    if (buy && static_cast<float>(cash) >= price && hands_.TapButton(buy)) {
      if (trace_) Debug::Log("bot: buys a health kit for " + std::to_string(price) + " of " + std::to_string(cash));
      ++bought_;
      return;
    }
  }
  if (phaseTime_ > tuning_.readStartSeconds && !hands_.tapBusy())
    if (Button* b = BotEyes::ButtonCalling("StartGame"))
      if (hands_.TapButton(b)) {
        if (trace_) Debug::Log("bot: taps " + b->gameObject()->name());
        ++starts_;
        LeaveAfterTap(tuning_.retapStart);
      }
}

bool AutoPlayer::OpeningView() {
  // The opening view without the panel: the start control alone.
  SniperScriptLPFP* rifle = FindRifle();
  bool away = !rifle || !rifle->gameObject()->activeInHierarchy();
  // Only a missing or inactive rifle can mean this view. The button search runs every
  // openingViewFrames frames until the view is found, then each frame.
  if (!away || (phase_ != BotPhase::OpeningView && Time::frameCount % tuning_.openingViewFrames != 0)) return false;
  Button* b = BotEyes::ButtonCalling("StartGame");
  if (!b) return false;
  SetPhase(BotPhase::OpeningView);
  if (phaseTime_ > tuning_.readSeconds && !waitingToLeave() && hands_.TapButton(b)) {
    ++starts_;
    LeaveAfterTap(tuning_.retapOpeningView);
  }
  return true;
}

// The score is the distance plus a penalty outside the view, and lower is better. With a penalty
// of 100, a target 30 away but out of view scores 130 and loses to one in view at 120.
AutoPlayer::TargetView AutoPlayer::View(const BotTarget& t, const Vector3& from, const Camera* camera) const {
  Vector3 p = BotEyes::ZonePoint(AimZone(t));
  return {p, Vector3::Distance(from, p) + (BotEyes::InView(camera, p) ? 0.0f : tuning_.outOfViewPenalty)};
}

// The head counts as well as the given point, to match AimPoint, which can fall back on the head
// when the chest is covered.
bool AutoPlayer::ClearShot(const BotTarget& t, const Vector3& from, const Vector3& point) const {
  return SafeLine(from, point, t) || (t.head.get() && SafeLine(from, BotEyes::ZonePoint(t.head.get()), t));
}

bool AutoPlayer::SafeLine(const Vector3& from, const Vector3& point, const BotTarget& t) const {
  // A shot that misses flies on: the line runs a little past the target.
  return BotEyes::ClearLine(from, point, t) &&
         !BotEyes::ProtectedNearLine(from, point - from, Vector3::Distance(from, point) + tuning_.pastTarget,
                                     tuning_.friendMargin);
}

// Keeps the velocity up to date for targets of either kind, because Play also uses it to widen the
// clearance around civilians. Only bulletOnly targets get a shifted point.
Vector3 AutoPlayer::Lead(SniperScriptLPFP* rifle, const Vector3& from, const Vector3& point, float dt) {
  // The point's motion, smoothed over a few frames.
  if (pointOwner_ == target_.owner.get() && dt > 0.0f) {
    Vector3 v = (point - lastPoint_) / dt;
    // With a pointBlend of 0.25, an old speed of 2 and a new one of 4 give 2.5, so one jerky frame
    // does not throw the aim off.
    pointVelocity_ = pointVelocity_ * (1.0f - tuning_.pointBlend) + v * tuning_.pointBlend;
  } else {
    // The step from one target's point to another's is no motion, so a change of owner starts
    // again from zero.
    pointVelocity_ = Vector3::zero;
  }
  pointOwner_ = target_.owner.get();
  lastPoint_ = point;
  if (!target_.bulletOnly) return point;
  // Only the visible bullet hurts it: aim where it will be when the bullet arrives, the shot
  // leaving as the tap is released.
  float speed = rifle->bulletForce > 0.0f ? rifle->bulletForce : 1.0f;
  // At a distance of 50 and a bulletForce of 100 the flight takes 0.5 s plus the release frames,
  // so a point moving at 2 is led by a little over 1.
  float flight = Vector3::Distance(from, point) / speed + BotHands::kReleaseFrames * Time::unscaledDeltaTime;
  return point + pointVelocity_ * flight;
}

bool AutoPlayer::Offers() {
  // An ad covers the screen: it plays to its end.
  if (const AdPresenter* ads = Application::instance().GetSubsystem<AdPresenter>(); ads && ads->showing()) {
    // While an ad shows, the frame is taken but the phase stays as it was.
    hands_.ReleaseAll();
    return true;
  }
  std::string what;
  // Answer also fills what, whose opening words steer the code below and not just the log: a text
  // that begins with "watches" is treated as an ad.
  Button* answer = BotOffers::Answer(rentTried_, what);
  if (!answer) return false;
  SetPhase(BotPhase::Offer);
  hands_.ReleaseAll();
  // Returns true while it waits, so nothing behind the offer is tapped.
  if (phaseTime_ < tuning_.readSeconds || waitingToLeave() || hands_.tapBusy()) return true;
  if (hands_.TapButton(answer)) {
    Debug::Log("bot: " + what);
    ++offersAnswered_;
    const bool ad = what.rfind("watches", 0) == 0;
    if (ad) {
      // Handed to Answer from the next call on and cleared by the next scene load.
      rentTried_ = true;
      ++adsWatched_;
    }
    LeaveAfterTap(ad ? tuning_.afterAd : tuning_.readSeconds);
  }
  return true;
}

bool AutoPlayer::Armoury(const MissionState& mission) {
  ArmouryPanel* armoury = FindObjectOfType<ArmouryPanel>();
  if (!armoury || !armoury->isOpen()) return false;
  SetPhase(BotPhase::Armoury);
  hands_.ReleaseAll();
  // phaseTime_ serves as the gap between taps here, as it is set back to zero after each accepted
  // one.
  if (phaseTime_ < tuning_.armouryTapGap || hands_.tapBusy()) return true;
  Text* cash = mission.level->CashText.get();
  Text* gold = mission.level->GoldText.get();
  std::string what;
  Button* b = BotArmoury::Next(*armoury, cash ? BotEyes::NumberIn(cash->text, 0) : 0,
                               gold ? BotEyes::NumberIn(gold->text, 0) : 0, what);
  if (b && hands_.TapButton(b)) {
    // The longer text has to be tested first, since a badge purchase also begins with "buys" and
    // would be counted as a rifle.
    if (what.rfind("buys the badge", 0) == 0) ++badgesBought_;
    else if (what.rfind("buys", 0) == 0) ++riflesBought_;
    if (trace_ || what.rfind("buys", 0) == 0 || what.rfind("equips", 0) == 0) Debug::Log("bot: " + what);
    phaseTime_ = 0.0f;
  }
  return true;
}

// Chooses the lowest score among the targets that are up, in range and in a clear line, then
// decides whether to stay with the present one. When it finds none it returns false and leaves
// target_ and hasTarget_ as they were.
bool AutoPlayer::PickTarget(SniperScriptLPFP* rifle) {
  Transform* origin = BotEyes::ShotOrigin(rifle);
  if (!origin) return false;
  const Vector3 from = origin->position();
  Camera* cam = rifle->MainCamera.get();
  const float range = rifle->playerShooting ? rifle->playerShooting->weaponRange : tuning_.defaultRange;
  const BotTarget* best = nullptr;
  float bestScore = Mathf::Infinity;
  // Without a target the scene is scanned anew; with one, the list may be up to seenRefresh old.
  const std::vector<BotTarget>& all = Seen(!hasTarget_);
  for (const BotTarget& t : all) {
    if (BotEyes::Down(t) || ClearedInTrial(t)) continue;
    Vector3 p = BotEyes::ZonePoint(AimZone(t));
    // Play blocks an owner for a while after holding fire for a civilian near its line.
    if (t.owner.get() == blocked_ && Time::unscaledTime < blockedUntil_) continue;
    if (Vector3::Distance(from, p) > range || !ClearShot(t, from, p)) continue;
    // The nearest in the view first; one out of the view only when none is in it. An alien
    // running for its ship comes before everyone.
    float score = View(t, from, cam).score - (t.fleeing ? tuning_.fleeingFirst : 0.0f);
    if (score < bestScore) {
      bestScore = score;
      best = &t;
    }
  }
  // Keeps to the one it has unless another is clearly nearer (or flees).
  if (best && !best->fleeing && hasTarget_ && best->owner.get() != target_.owner.get() && !BotEyes::Down(target_)) {
    // target_ is a copy from an earlier scan, so the same owner is looked up in the current list
    // and scored afresh.
    for (const BotTarget& t : all)
      if (t.owner.get() == target_.owner.get()) {
        TargetView keep = View(t, from, cam);
        bool clear = ClearShot(t, from, keep.point);
        // With a keepRatio of 0.7 and a present score of 40 the limit is 28: a rival at 30 is
        // ignored and one at 27 takes over. A target that has just lost its clear line is still
        // kept for keepClearSeconds.
        if ((clear || sinceClear_ < tuning_.keepClearSeconds) && bestScore > tuning_.keepRatio * keep.score) best = &t;
        break;
      }
  }
  if (!best) {
    if (trace_ && Time::frameCount % tuning_.traceFrames == 0) TraceUnreachable(all, from);
    return false;
  }
  bool changed = !hasTarget_ || best->owner.get() != target_.owner.get();
  // A new target near the crosshair needs no fresh reaction; one across the view does.
  bool far = true;
  if (changed && hasTarget_)
    far = Vector3::Angle(origin->forward(), BotEyes::ZonePoint(AimZone(*best)) - from) > tuning_.nearTargetDegrees;
  target_ = *best;
  hasTarget_ = true;
  unseen_ = 0.0f;
  if (changed) {
    if (trace_)
      Debug::Log("bot: target " + best->owner->gameObject()->name() + " at " + std::to_string(bestScore) + " of " +
                 std::to_string(all.size()));
    // With no earlier target, far stays true and the full reaction time applies.
    reaction_ = far ? skill_.reactionSeconds : tuning_.nearReactionFactor * skill_.reactionSeconds;
    sinceClear_ = 0.0f;
    settled_ = 0.0f;
    DrawAimError();
  }
  return true;
}

// Logs the first thing a ray towards each target meets, to show what stands in the way.
void AutoPlayer::TraceUnreachable(const std::vector<BotTarget>& all, const Vector3& from) const {
  Debug::Log("bot: none of " + std::to_string(all.size()) + " in a clear line");
  for (const BotTarget& t : all) {
    Vector3 p = BotEyes::ZonePoint(AimZone(t));
    RaycastHit hit;
    Vector3 d = (p - from).normalized();
    std::string what = Physics::Raycast(from, d, hit, tuning_.traceRayLength)
                           ? hit.collider->gameObject()->name() + " at " + std::to_string(hit.distance)
                           : "nothing";
    Debug::Log("bot:   at " + std::to_string(Vector3::Distance(from, p)) + " (" + std::to_string(p.x) + ", " +
               std::to_string(p.y) + ", " + std::to_string(p.z) + ") ray meets " + what);
  }
}

// Fills point and radiusDegrees only when it returns true. With a headRadiusFactor of 1, an aim
// error of 0.5 degrees and a head radius of 0.86, it takes a clear head; at an aim error of 1 it
// takes the chest if that is clear.
bool AutoPlayer::AimPoint(const Vector3& from, Vector3& point, float& radiusDegrees) {
  const Collider* head = target_.head.get();
  const Collider* chest = target_.chest.get();
  bool headClear = head && SafeLine(from, BotEyes::ZonePoint(head), target_);
  bool chestClear = chest && SafeLine(from, BotEyes::ZonePoint(chest), target_);
  // The head when its hand is steady enough for it, else the bigger chest.
  if (headClear && (!chestClear || AngularRadius(head, from) > tuning_.headRadiusFactor * skill_.aimErrorDegrees)) {
    point = BotEyes::ZonePoint(head);
    radiusDegrees = AngularRadius(head, from);
    return true;
  }
  if (chestClear) {
    point = BotEyes::ZonePoint(chest);
    radiusDegrees = AngularRadius(chest, from);
    return true;
  }
  return false;
}

// Steers the view by the error given and learns from the result. The axis values sent in one call
// are compared with the turn seen in the next, so the gains follow the real look sensitivity.
void AutoPlayer::Turn(const Vector3& forward, float yawErr, float pitchErr, bool scoped, float dt, float leadYaw,
                      float leadPitch) {
  // Learn how far one unit of axis turned the view last frame.
  const BotTuning& k = tuning_;
  float yaw = YawOf(forward), pitch = PitchOf(forward);
  if (lastValid_) {
    // DeltaAngle takes the short way round: from 359 to 1 degree is a turn of 2, not -358.
    float dy = Mathf::DeltaAngle(lastYaw_, yaw), dp = pitch - lastPitch_;
    // Tiny inputs or turns would give a ratio that is mostly noise, and a zero axis would divide
    // by zero.
    if (std::fabs(lastAxisX_) > k.minAxis && std::fabs(dy) > k.minTurnDegrees) {
      // An axis of 0.5 that turned the view by 2 degrees gives g 4. With a gain of 3 and a
      // gainBlend of 0.2 the new gain is 3.2.
      float g = dy / lastAxisX_;
      if (g > k.minGain && g < k.maxGain) gainX_ = (1.0f - k.gainBlend) * gainX_ + k.gainBlend * g;
    }
    if (std::fabs(lastAxisY_) > k.minAxis && std::fabs(dp) > k.minTurnDegrees) {
      float g = dp / lastAxisY_;
      if (g > k.minGain && g < k.maxGain) gainY_ = (1.0f - k.gainBlend) * gainY_ + k.gainBlend * g;
    }
  }
  lastYaw_ = yaw;
  lastPitch_ = pitch;
  lastValid_ = true;
  // A rate of 90 degrees a second allows 1.5 degrees in a frame of 1/60 s. The floor on dt keeps a
  // frame of zero length from freezing the view.
  float maxStep = (scoped ? skill_.scopedTurnRate : skill_.turnRate) * std::max(dt, k.minFrameSeconds);
  // Part of the error a frame, plus the target's own motion over the frames it takes the hand to act.
  float stepYaw = Mathf::Clamp(yawErr * k.errorStep + k.leadFactor * leadYaw, -maxStep, maxStep);
  float stepPitch = Mathf::Clamp(pitchErr * k.errorStep + k.leadFactor * leadPitch, -maxStep, maxStep);
  // Turns degrees into axis units: a step of 1.5 degrees at a gain of 3 becomes 0.5. The value is
  // kept for the next call to learn from.
  lastAxisX_ = stepYaw / gainX_;
  lastAxisY_ = stepPitch / gainY_;
  hands_.Look(lastAxisX_, lastAxisY_);
}

// Makes a barrel the target when one is worth the shot. True tells Play not to look for a soldier
// in the same frame.
bool AutoPlayer::PickBarrel(const Vector3& from, float range) {
  BotTarget barrel;
  if (!BotExplosives::BarrelWorthAShot(Seen(false), from, range, barrel)) return false;
  // The same barrel as before: returning here keeps the reaction and settling time already served.
  if (hasTarget_ && target_.barrel && target_.owner.get() == barrel.owner.get()) return true;
  if (trace_) Debug::Log("bot: target the barrel at " + std::to_string(Vector3::Distance(from, barrel.position)));
  target_ = barrel;
  hasTarget_ = true;
  unseen_ = sinceClear_ = settled_ = 0.0f;
  reaction_ = tuning_.nearReactionFactor * skill_.reactionSeconds;
  DrawAimError();
  return true;
}

// Works over several frames: it picks a group, turns the view to the throwing angle and taps once
// the view is steady. While it returns true it owns the frame and Play does no aiming or firing of
// its own.
bool AutoPlayer::Grenade(SniperScriptLPFP* rifle, const Vector3& from, const Vector3& forward, bool scoped, float dt) {
  TouchButton* control = TouchControls::FindButton("Grenade");
  bool held = control && control->gameObject()->activeInHierarchy();
  if (!throwing_) {
    // Shares explosiveLook_ with the barrel search, so a new group is sought only in frames where
    // that timer has run out.
    if (!held || grenadeWait_ > 0.0f || explosiveLook_ > 0.0f || target_.practice) return false;
    // A group in cover; or, when nobody has been in a clear line for a while, whoever hides.
    bool stuck = noTarget_ >= tuning_.stuckSeconds;
    int least = stuck ? 1 : BotExplosives::kGroupSize;
    float reach = stuck ? BotExplosives::kLongThrow : BotExplosives::kGrenadeReach;
    // Stores the aim point and group size in members, because the throw goes on in later frames
    // without another search.
    if (!BotExplosives::GroupInCover(Seen(false), from, least, reach, grenadeAt_, grenadeGroup_)) return false;
    throwing_ = true;
    throwTime_ = 0.0f;
  }
  throwTime_ += dt;
  // The grenade leaves from its spawn point, tilted up from the view by the spawn point's pitch.
  Transform* spawn = rifle->grenadeSpawnPoint.get();
  Vector3 start = spawn ? spawn->position() : from;
  // If the spawn point looks 10 degrees higher than the view, a throw that needs 35 degrees wants
  // the view at 25.
  float tilt = spawn ? PitchOf(spawn->forward()) - PitchOf(forward) : 0.0f;
  float pitch = 0.0f;
  Vector3 aimAt = grenadeAt_ + Vector3::up * tuning_.throwAimHeight;
  if (!held || throwTime_ > tuning_.throwGiveUp ||
      !BotExplosives::ThrowPitch(start, aimAt, BotExplosives::kGrenadeSpeed, -Physics::gravity().y, pitch)) {
    throwing_ = false;
    // A throw that lost its control, took too long or has no possible arc is dropped, and the wait
    // keeps the next frame from starting it again.
    grenadeWait_ = tuning_.throwGiveUp;
    return false;
  }
  float yawErr = Mathf::DeltaAngle(YawOf(forward), YawOf(aimAt - start));
  float pitchErr = pitch - tilt - PitchOf(forward);
  Turn(forward, yawErr, pitchErr, scoped, dt);
  // A view that is not steady or a refused tap keeps the throw going into the next frame, until
  // throwGiveUp ends it.
  if (std::sqrt(yawErr * yawErr + pitchErr * pitchErr) > tuning_.throwSteady || !hands_.TapControl("Grenade"))
    return true;
  if (trace_)
    Debug::Log("bot: throws a grenade at " + std::to_string(grenadeGroup_) + " soldiers in cover " +
               std::to_string(Vector3::Distance(from, grenadeAt_)) + " away");
  ++grenades_;
  throwing_ = false;
  grenadeWait_ = tuning_.grenadeWait;
  // The view has swung away from the old target, so a new one is picked from where it points now.
  hasTarget_ = false;
  return true;
}

// One frame of combat, in order of urgency: a shot already under way, health, ammunition, grenade,
// then target, aim and fire. Most steps return early, so a later one runs only when nothing before
// it needed the frame.
void AutoPlayer::Play(const MissionState& mission, float dt) {
  // These waits run on below zero; zero or less means the action is allowed again.
  reloadWait_ -= dt;
  healWait_ -= dt;
  grenadeWait_ -= dt;
  fireWait_ -= dt;
  SniperScriptLPFP* rifle = FindRifle();
  Transform* origin = BotEyes::ShotOrigin(rifle);
  if (!rifle || !origin || !rifle->gameObject()->activeInHierarchy()) {
    SetPhase(rifle ? BotPhase::CutAway : BotPhase::Idle);
    hands_.Look(0.0f, 0.0f);
    // The view may jump during the cut. Forgetting the last input and angles keeps Turn from
    // taking that jump for the effect of its own axis.
    lastAxisX_ = lastAxisY_ = 0.0f;
    lastValid_ = false;
    // A short cut leaves the aim control held; only a longer one lets go of it.
    if (phaseTime_ > tuning_.cutAwayReleaseSeconds) hands_.HoldAim(false);
    return;
  }
  SetPhase(BotPhase::Play);

  // Squeezing the trigger: until the shot has left the view only follows the target's own motion.
  if (squeeze_ > 0) {
    --squeeze_;
    // With zero error only the stored lead moves the view, so the aim keeps pace with a walking
    // target.
    Turn(origin->forward(), 0.0f, 0.0f, true, dt, leadYaw_, leadPitch_);
    return;
  }

  // A fire control left latched (toggle mode) fires on the second tap.
  if (TouchButton* fire = TouchControls::FindButton("Fire1"))
    if (fire->toggleModeOn() && fire->latched() && !hands_.tapBusy()) {
      hands_.TapControl("Fire1");
      return;
    }

  const float health = mission.playerHealth;
  if (trace_ && health != lastHealth_)
    Debug::Log("bot: health " + std::to_string(static_cast<int>(health)) + " at " + std::to_string(Time::time));
  lastHealth_ = health;
  if (health < tuning_.lowHealth && healWait_ <= 0.0f && hands_.TapControl("BuyHelath")) {
    if (trace_) Debug::Log("bot: uses the health kit");
    ++heals_;
    // Holds off a second kit for healWait seconds, even if the health still reads low.
    healWait_ = tuning_.healWait;
    return;
  }

  Text* ammoText = rifle->currentAmmoText.get();
  // Reads the counter on the screen and uses the rifle's own count when the text is missing or
  // empty.
  int ammo = ammoText && !ammoText->text.empty() ? BotEyes::NumberIn(ammoText->text, rifle->currentAmmo) : rifle->currentAmmo;
  // An empty rifle ends the frame here whether or not the reload tap went through, so there is no
  // aiming until the count rises.
  if (ammo <= 0) {
    if (reloadWait_ <= 0.0f && !rifle->isReloading && hands_.TapControlNamed("Reload")) {
      ++reloads_;
      reloadWait_ = tuning_.reloadWait;
    }
    return;
  }

  const Vector3 from = origin->position();
  const Vector3 forward = origin->forward();
  Image* scope = rifle->scopeImage();
  bool scoped = scope && scope->gameObject()->activeInHierarchy();
  explosiveLook_ -= dt;
  // Has to run before the timer is set again below; otherwise Grenade would find it above zero and
  // never look for a group.
  if (skill_.usesExplosives && Grenade(rifle, from, forward, scoped, dt)) return;
  const float range = rifle->playerShooting ? rifle->playerShooting->weaponRange : tuning_.defaultRange;
  bool barrel = false;
  if (skill_.usesExplosives && explosiveLook_ <= 0.0f) {
    explosiveLook_ = tuning_.explosiveLook;
    barrel = PickBarrel(from, range);
  }
  if (!hasTarget_ || BotEyes::Down(target_)) {
    if (hasTarget_) DrawAimError();
    // Cleared before the call so that PickTarget scans afresh and treats its choice as new.
    hasTarget_ = false;
    PickTarget(rifle);
  } else if (fireWait_ <= 0.0f && settled_ <= 0.0f && !barrel && !target_.barrel) {
    // Between shots it looks again for someone nearer.
    PickTarget(rifle);
  }
  Vector3 point;
  float radius = 0.0f;
  if (!hasTarget_ || !AimPoint(from, point, radius)) {
    // No point to aim at: a target that is only briefly covered is kept for dropUnseenSeconds.
    unseen_ += dt;
    sinceClear_ += dt;
    noTarget_ += dt;
    if (hasTarget_ && unseen_ > tuning_.dropUnseenSeconds) hasTarget_ = false;
    // Called even with nothing to aim at, because it sends a zero axis and keeps the last angles
    // current for learning.
    Turn(forward, 0.0f, 0.0f, false, dt);
    if (noTarget_ > tuning_.releaseAimSeconds) hands_.HoldAim(false);
    return;
  }
  noTarget_ = 0.0f;
  unseen_ = 0.0f;
  sinceClear_ = 0.0f;
  point = Lead(rifle, from, point, dt);

  Vector3 want = (point - from).normalized();
  // How far the point moved across the view since the last frame (a walking soldier).
  float leadYaw = 0.0f, leadPitch = 0.0f;
  const float b = tuning_.leadBlend;
  // The lead is learned only between two frames on the same owner; the jump from one target to
  // another would look like a very fast walk.
  if (leadValid_ && leadOwner_ == target_.owner.get()) {
    leadYaw_ = (1.0f - b) * leadYaw_ + b * Mathf::DeltaAngle(lastWantYaw_, YawOf(want));
    leadPitch_ = (1.0f - b) * leadPitch_ + b * (PitchOf(want) - lastWantPitch_);
    leadYaw = leadYaw_;
    leadPitch = leadPitch_;
  } else {
    leadYaw_ = leadPitch_ = 0.0f;
  }
  leadOwner_ = target_.owner.get();
  leadValid_ = true;
  lastWantYaw_ = YawOf(want);
  lastWantPitch_ = PitchOf(want);
  // The drawn error is part of the goal, so the bot settles on a point slightly off the true one.
  // With errYaw_ at 0.4 and 0.2 of yaw error left, the real line can be 0.6 degrees out.
  float yawErr = Mathf::DeltaAngle(YawOf(forward), YawOf(want) + errYaw_);
  float pitchErr = PitchOf(want) + errPitch_ - PitchOf(forward);
  float err = std::sqrt(yawErr * yawErr + pitchErr * pitchErr);

  // During the reaction time the view stands still, but the lead above is already being learned.
  if (reaction_ > 0.0f) {
    reaction_ -= dt;
    Turn(forward, 0.0f, 0.0f, false, dt);
    return;
  }
  // The aim control stays held when the error grows again, so the scope does not flicker at the
  // limit.
  if (err < tuning_.holdAimDegrees) hands_.HoldAim(true);
  Turn(forward, yawErr, pitchErr, scoped, dt, leadYaw, leadPitch);

  // A radius of 0.86 degrees with a toleranceFactor of 0.5 allows 0.43, unless minTolerance is
  // larger. One frame outside it starts the settling time again.
  float tolerance = std::max(tuning_.minTolerance, tuning_.toleranceFactor * radius);
  settled_ = err < tolerance ? settled_ + dt : 0.0f;
  Image* ring = rifle->readinessRing();
  // A rifle without a ring counts as ready.
  bool ready = !ring || ring->fillAmount >= 1.0f;
  if (!scoped || !ready || settled_ < skill_.settleSeconds || fireWait_ > 0.0f || hands_.tapBusy()) return;
  // The line may drift with the target until the shot leaves: the clearance grows with its pace.
  const float drift = pointVelocity_.magnitude() * BotHands::kReleaseFrames * std::max(dt, tuning_.minFrameSeconds);
  // Up to where the shot would stop: past the target if it misses, as far as the ground or a wall.
  RaycastHit stop;
  // Uses the mask of the real shots, so the ray stops where a shot would; without an instance the
  // default layers stand in.
  const int shotMask = PlayerShooting::instance ? PlayerShooting::instance->shotMask.value : Physics::DefaultRaycastLayers;
  bool stops = Physics::Raycast(from, forward, stop, range, shotMask);
  // With the target at 40 and a pastTarget of 5, a ray that stops at 30 still checks up to 45, and
  // one that stops at 80 checks up to 80.
  float reach = std::max(stops ? stop.distance : range, Vector3::Distance(from, point) + tuning_.pastTarget);
  // Nor does it set off a barrel, a car or a gas tank beside a civilian.
  if (BotEyes::FriendlyInLine(from, forward, range) || (stops && BotExplosives::SetsOffNearFriend(stop.collider)) ||
      BotEyes::ProtectedNearLine(from, forward, reach, tuning_.friendMargin + drift)) {
    ++heldForFriends_;
    if (trace_) Debug::Log("bot: holds fire, a civilian near the line to " + target_.owner->gameObject()->name());
    // Someone else for a while: this one may come clear.
    blocked_ = target_.owner.get();
    // PickTarget passes over this owner until then, and clearing hasTarget_ makes it choose again
    // in the next frame.
    blockedUntil_ = Time::unscaledTime + tuning_.blockedSeconds;
    hasTarget_ = false;
    settled_ = 0.0f;
    return;
  }
  // A refused tap changes nothing, so the settled aim is kept and the next frame can try again.
  if (hands_.TapControl("Fire1")) {
    barrelShots_ += target_.barrel ? 1 : 0;
    // No more aiming until the release fires: the view only keeps up with the target.
    Turn(forward, 0.0f, 0.0f, scoped, dt, leadYaw, leadPitch);
    // For this many frames Play goes no further than the squeeze step near its top, so neither a
    // new target nor an aim correction disturbs the shot.
    squeeze_ = BotHands::kReleaseFrames;
    if (trace_) {
      RaycastHit hit;
      int mask = PlayerShooting::instance ? PlayerShooting::instance->shotMask.value : Physics::DefaultRaycastLayers;
      std::string meets = Physics::Raycast(from, forward, hit, range, mask)
                              ? hit.collider->gameObject()->name() + " of " +
                                    hit.collider->transform()->root()->gameObject()->name()
                              : std::string("nothing");
      Debug::Log("bot: the line meets " + meets);
    }
    if (trace_)
      Debug::Log("bot: fires at " + target_.owner->gameObject()->name() + " err " + std::to_string(err) + " tol " +
                 std::to_string(tolerance) + " d " + std::to_string(Vector3::Distance(from, point)) + " t " +
                 std::to_string(Time::time));
    ++shotsFired_;
    settled_ = 0.0f;
    fireWait_ = tuning_.fireWait;
    // Each shot gets its own error, so a miss is not repeated at the same offset.
    DrawAimError();
  }
}

}  // namespace sl::game
