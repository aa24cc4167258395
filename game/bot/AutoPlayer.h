#pragma once
// The autoplay player. Each frame, after the game has run, it looks at the screen and decides
// what its hands do next: on the start panel it buys a health kit when it can afford one and
// starts the mission; in play it picks the nearest enemy it can see from the firing position,
// turns towards it with the look axes at a human speed, raises the scope, waits for the
// readiness ring and releases the fire control on the head or the chest; it reloads an empty
// magazine, throws a grenade at a group, uses the health kit when hurt, never fires with a
// civilian in the line, claims the reward after a mission and restarts after a failure.
// Its own random stream (seeded per run) draws its aim errors, so the game's stream is its own.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "game/bot/BotEyes.h"
#include "game/bot/BotHands.h"
#include "game/bot/BotSkill.h"

namespace sl::game {

struct MissionState;

class AutoPlayer : public Subsystem {
 public:
  explicit AutoPlayer(float skill = 0.8f, uint64_t seed = 1);

  // After the other end-of-frame work, so it sees the frame as drawn.
  int order() const override { return 900; }
  void EndFrame() override;
  void OnSceneLoaded(Scene& scene) override;

  const BotSkill& skill() const { return skill_; }
  // Logs a line for every shot (target, aim error, distance).
  void SetTrace(bool on) { trace_ = on; }
  // What it is doing: "idle", "start panel", "play", "complete panel", "failed panel".
  const std::string& phase() const { return phase_; }
  int shotsFired() const { return shotsFired_; }
  int reloads() const { return reloads_; }
  int grenades() const { return grenades_; }
  int healthKitsUsed() const { return heals_; }
  int starts() const { return starts_; }
  int claims() const { return claims_; }
  int restarts() const { return restarts_; }
  int healthKitsBought() const { return bought_; }
  // Shots held back because a friendly character stood in the line of fire.
  int shotsHeldForFriends() const { return heldForFriends_; }

 private:
  void SetPhase(const std::string& p);
  bool Panels(const MissionState& mission);
  void Play(const MissionState& mission, float dt);
  SniperScriptLPFP* FindRifle();
  const std::vector<BotTarget>& Seen(bool fresh);
  bool PickTarget(SniperScriptLPFP* rifle);
  // The point to aim at on the current target, false when no zone has a clear line.
  bool AimPoint(const Vector3& from, Vector3& point, float& radiusDegrees);
  void DrawAimError();
  bool TryGrenade(SniperScriptLPFP* rifle, const Vector3& from);
  // Turns by part of the error a frame, led by the target's motion across the view (degrees a frame).
  void Turn(const Vector3& from, const Vector3& forward, float yawErr, float pitchErr, bool scoped, float dt,
            float leadYaw = 0.0f, float leadPitch = 0.0f);

  BotSkill skill_;
  std::mt19937_64 rng_;
  BotHands hands_;
  std::string phase_ = "idle";
  float phaseTime_ = 0.0f;
  bool boughtThisPanel_ = false;
  bool trace_ = false;
  float rewardSeen_ = -1.0f;  // phase time at which the reward was given

  ObjectRef<SniperScriptLPFP> rifle_;
  int rifleLook_ = 0;              // frame of the next look for a missing rifle
  std::vector<BotTarget> seen_;    // the enemies standing, refreshed a few times a second
  float seenAge_ = 1.0f;

  BotTarget target_;
  bool hasTarget_ = false;
  float reaction_ = 0.0f;     // seconds before it starts to turn to the new target
  float unseen_ = 0.0f;       // seconds the target has had no clear line
  float sinceClear_ = 0.0f;
  float lastHealth_ = 100.0f;  // for the trace   // seconds since the current target last had a clear line
  float settled_ = 0.0f;      // seconds the crosshair has rested on the point
  float noTarget_ = 0.0f;     // seconds without a target
  float errYaw_ = 0.0f, errPitch_ = 0.0f;  // this shot's aim error, degrees
  float reloadWait_ = 0.0f, healWait_ = 0.0f, grenadeWait_ = 0.0f, fireWait_ = 0.0f;

  // The target's motion across the view.
  const Component* leadOwner_ = nullptr;
  bool leadValid_ = false;
  float lastWantYaw_ = 0.0f, lastWantPitch_ = 0.0f, leadYaw_ = 0.0f, leadPitch_ = 0.0f;

  // The look response it has learnt: degrees of turn per unit of axis.
  float gainX_ = 0.5f, gainY_ = 0.3f;
  float lastAxisX_ = 0.0f, lastAxisY_ = 0.0f;
  float lastYaw_ = 0.0f, lastPitch_ = 0.0f;
  bool lastValid_ = false;

  int shotsFired_ = 0, reloads_ = 0, grenades_ = 0, heals_ = 0, starts_ = 0, claims_ = 0, restarts_ = 0,
      bought_ = 0, heldForFriends_ = 0;
};

}  // namespace sl::game
