/*
 * Holds the fixed data that describes the eight missions. Rules say how one kind of character
 * spawns, steps pair a rule with a group index and a count, and rows tie the steps to objective
 * slots and play rules. Rows view the arrays through spans and steps point at rules, so all of
 * them are namespace-level constants that live as long as the program. Nothing here changes at run
 * time.
 */
#include "game/mission/MissionTable.h"

#include "game/progress/GameManager.h"

namespace sl::game {

namespace {

using R = SpawnRule;
using Count = SpawnStep::Count;
using S = ObjectiveSlot;

// Soldiers: template 0 at a random point, aiming at the player and patrolling their group.
constexpr R kSoldier{.flag = SpawnFlag::Enemy, .wiring = R::Wiring::Soldier};
// The flag stays set between calls here, unlike for the other kinds that have one, and each
// soldier also joins the alarm list.
constexpr R kAlarmSoldier{.flag = SpawnFlag::Enemy, .clearsFlag = false, .wiring = R::Wiring::Soldier, .alarmList = true};
const R kTimedSoldier{.flag = SpawnFlag::None, .wiring = R::Wiring::Soldier, .addTime = &GameManager::AddTimeM5};

// Civilians.
constexpr R kWalkingCivilian{.flag = SpawnFlag::Civil, .wiring = R::Wiring::GroupPoints, .roster = R::Roster::Civilian};
// Keeps the index of the random point drawn, which kAlienCommander reads later: if the civilian
// lands on point 2, the commander comes to point 2 as well.
constexpr R kKeptWalkingCivilian{.flag = SpawnFlag::Civil, .point = R::Point::RandomKept, .wiring = R::Wiring::GroupPoints,
                                 .roster = R::Roster::Civilian};
constexpr R kStaticCivilian{.flag = SpawnFlag::Civil, .roster = R::Roster::Civilian, .nameStaticWp = true};
constexpr R kKeptCivilian{.flag = SpawnFlag::Civil, .point = R::Point::RandomKept, .roster = R::Roster::Civilian};

// Zombies: any template of the group, going for the civilian; each adds to the time limit.
const R kZombieM3{.flag = SpawnFlag::Zombie, .tmpl = R::Template::AnyOfGroup, .setsAiCount = true,
                  .wiring = R::Wiring::ChaseCivilian, .addTime = &GameManager::AddTimeM3};
// Differs from kZombieM3 only in the function that supplies the added seconds.
const R kZombieM6{.flag = SpawnFlag::Zombie, .tmpl = R::Template::AnyOfGroup, .setsAiCount = true,
                  .wiring = R::Wiring::ChaseCivilian, .addTime = &GameManager::AddTimeM6};

// Aliens: the commander at the civilian's point, the others walking their group's points.
constexpr R kAlienCommander{.flag = SpawnFlag::UfoComander, .tmpl = R::Template::Second, .setsAiCount = true,
                            .point = R::Point::Kept, .wiring = R::Wiring::ChaseCivilian};
constexpr R kAlien{.flag = SpawnFlag::Ufo, .setsAiCount = true, .wiring = R::Wiring::GroupPoints, .countsUfo = true};

// Terrorists and police.
constexpr R kTerrorist{.flag = SpawnFlag::Teror, .wiring = R::Wiring::Terrorist};
// Placed by turn: each one goes for an enemy by its ID, so the enemies have to be spawned before
// the police.
constexpr R kPoliceInTurn{.flag = SpawnFlag::Police, .setsAiCount = true, .wiring = R::Wiring::PoliceInTurn,
                          .roster = R::Roster::Police};
// Reuses the UfoComander flag, and kGuard the Ufo flag, though neither is an alien; the wiring and
// roster set them apart from the mission 4 kinds.
constexpr R kAttacker{.flag = SpawnFlag::UfoComander, .wiring = R::Wiring::AttackCivilian};
constexpr R kGuard{.flag = SpawnFlag::Ufo, .setsAiCount = true, .wiring = R::Wiring::GuardFirstEnemy,
                   .roster = R::Roster::Police};

// The digits in the other names are the missions that use the list: kSlots36 serves missions 3 and
// 6.
constexpr int kSlotsEnemies[] = {S::kEnemies};
constexpr int kSlots2[] = {S::kAlarm};
constexpr int kSlots36[] = {S::kZombies, S::kTime};
constexpr int kSlots48[] = {S::kCivilians};
constexpr int kSlots5[] = {S::kEnemies, S::kTime};

const SpawnStep kSteps1[] = {{0, Count::Random, &kSoldier}, {3, Count::Random, &kSoldier}, {6, Count::Random, &kSoldier}};
const SpawnStep kSteps2[] = {
    {1, Count::Random, &kAlarmSoldier}, {4, Count::Random, &kAlarmSoldier}, {7, Count::Random, &kAlarmSoldier}};
const SpawnStep kSteps3[] = {{10, Count::First, &kWalkingCivilian}, {9, Count::Random, &kZombieM3}};
// The order matters: the civilian must come first, because the commander uses its kept point and
// chases it. Group 12 is used twice, once for the single commander and once for a random number of
// aliens.
const SpawnStep kSteps4[] = {
    {11, Count::First, &kKeptWalkingCivilian}, {12, Count::First, &kAlienCommander}, {12, Count::Random, &kAlien}};
const SpawnStep kSteps5[] = {
    {2, Count::Random, &kTimedSoldier}, {5, Count::Random, &kTimedSoldier}, {8, Count::Random, &kTimedSoldier}};
const SpawnStep kSteps6[] = {{13, Count::First, &kStaticCivilian}, {9, Count::Random, &kZombieM6}};
const SpawnStep kSteps7[] = {
    {14, Count::First, &kKeptCivilian}, {16, Count::Random, &kTerrorist}, {17, Count::Random, &kPoliceInTurn}};
// Civilian, attackers, guards: each kind targets the first of the kind before it, so that one must
// already exist.
const SpawnStep kSteps8[] = {{15, Count::First, &kKeptCivilian}, {16, Count::Random, &kAttacker}, {17, Count::Random, &kGuard}};

// Fields left out keep the defaults of MissionRow. For example, mission 6 is timed but has no
// failsOnTimeOut, while mission 5 sets both.
const MissionRow kRows[] = {
    {.mission = 1, .slots = kSlotsEnemies, .countsFirst = true, .steps = kSteps1},
    {.mission = 2, .alarmEnemy = true, .slots = kSlots2, .countsFirst = true, .steps = kSteps2},
    {.mission = 3, .slots = kSlots36, .steps = kSteps3, .timed = true},
    {.mission = 4, .slots = kSlots48, .ufoLands = true, .steps = kSteps4},
    {.mission = 5, .slots = kSlots5, .countsFirst = true, .steps = kSteps5, .timed = true, .failsOnTimeOut = true},
    {.mission = 6, .slots = kSlots36, .steps = kSteps6, .timed = true},
    {.mission = 7, .slots = kSlotsEnemies, .steps = kSteps7, .hostageDeath = &GameManager::DeadTimeM7},
    {.mission = 8, .slots = kSlots48, .steps = kSteps8},
};

}  // namespace

// Searches by the mission field, not by position, so row order is free. Missions 0 and 9 match no
// row and give nullptr, which callers must check.
const MissionRow* MissionTable::Row(int mission) {
  for (const MissionRow& row : kRows)
    if (row.mission == mission) return &row;
  return nullptr;
}

}  // namespace sl::game
