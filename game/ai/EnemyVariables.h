#pragma once
// A soldier's own counters and flags for the state machine; all start at zero or false.

namespace sl::game {

struct EnemyVariables {
  bool feelAlert = false;             // hit or near-alerted: the soldier knows the player is about
  bool hearAlert = false;             // a shot was heard; personalTarget holds where
  bool advanceCoverDecision = false;  // this round's draw to change cover
  int waitRounds = 0;                 // entries of the advance-cover state since the last change
  bool repeatShot = false;            // kept for content; not read
  float waitInCoverTimer = 0.0f;      // seconds spent in cover this time [Units: s]
  float coverTime = 0.0f;             // seconds to stay in cover this time [Units: s]
  float patrolTimer = 0.0f;           // seconds waited at the current patrol point [Units: s]
  float shotTimer = 0.0f;             // progress of the current shot cycle
  float startShootTimer = 0.0f;       // seconds since the gun came up on target [Units: s]
  float currentShots = 0.0f;          // shots fired in this burst
  float shotsInRound = 0.0f;          // shots in this burst
  float blindEngageTimer = 0.0f;      // seconds engaged without contact [Units: s]
};

}  // namespace sl::game
