#pragma once
// The eight missions as rows of one table: what each sets up when its characters spawn (alarm
// mode, the objective slots shown, the spawn groups in order with their counts and kinds), how
// each kind of character is placed, wired into the level and registered, and the mission's own
// rules of play (its time limit, a failure when the time runs out, the hostage's death after a
// scare). The level controller and the director read it; the spawn groups are the director's.
#include <span>

namespace sl::game {

// The objective lines of the HUD and of the start panel: the same index in both lists.
struct ObjectiveSlot {
  static constexpr int kEnemies = 0;    // enemies to kill: missions 1, 5, 7
  static constexpr int kBarrels = 2;    // barrels: any mission that places some
  static constexpr int kZombies = 3;    // enemies: the zombie missions 3 and 6
  static constexpr int kCivilians = 4;  // enemies around the civilians: missions 4 and 8
  static constexpr int kTime = 5;       // the time limit: missions 3, 5, 6
  static constexpr int kAlarm = 6;      // enemies: the alarm mission 2
  // The lines that count enemies (remaining of the total).
  static constexpr int kEnemyCounts[] = {kEnemies, kZombies, kCivilians, kAlarm};
  // Every line the start panel may fill (slot 1 is never used).
  static constexpr int kStartPanel[] = {kEnemies, kBarrels, kZombies, kCivilians, kTime, kAlarm};
};

// The level controller's spawn-kind flags (CivilBool, ZombieBool, ...); None: no flag.
enum class SpawnFlag { None, Enemy, Civil, Zombie, Ufo, UfoComander, Police, Teror };

// How one kind of character of one mission spawns (one call of SpawnAi).
struct SpawnRule {
  enum class Template { First, Second, AnyOfGroup };
  enum class Point {
    Random,      // a random point of the group
    RandomKept,  // a random point, whose index is kept in SpawnUfo
    Kept,        // the point SpawnUfo holds (the last civilian's)
  };
  enum class Wiring {
    None,
    Soldier,          // aims at the player, patrols the group's points
    GroupPoints,      // follows the group's points
    ChaseCivilian,    // goes for the first civilian
    AttackCivilian,   // starts at the first civilian and goes for it
    Terrorist,        // goes for the first civilian, stopping further off with each one (NavID)
    PoliceInTurn,     // goes for the enemies in turn (ID), stopping further off with each one
    GuardFirstEnemy,  // goes for the first enemy
  };
  enum class Roster { Enemy, Civilian, Police };

  SpawnFlag flag = SpawnFlag::None;  // set before each call, read by SpawnAi
  bool clearsFlag = true;            // cleared after each call
  Template tmpl = Template::First;
  bool setsAiCount = false;          // AiCount becomes the template index used
  Point point = Point::Random;
  Wiring wiring = Wiring::None;
  Roster roster = Roster::Enemy;
  bool alarmList = false;            // also on the list of alarm-mission soldiers alive
  float (*addTime)() = nullptr;      // each one spawned starts the time limit and adds these seconds
  bool nameStaticWp = false;         // its spawn point object is named "StaticWp"
  bool countsUfo = false;            // one more alien spawned (ufoCo)
};

// One group of a mission's spawn order: how many of group `group` come, and as what.
struct SpawnStep {
  enum class Count { Random, First };
  int group = 0;  // index into the director's AI_PlayerPack
  Count count = Count::Random;
  const SpawnRule* rule = nullptr;
};

struct MissionRow {
  int mission = 0;
  bool alarmEnemy = false;            // the enemies start alarmed
  std::span<const int> slots;         // the objective slots shown
  bool ufoLands = false;              // the UFO first lands over a random point of the first group
  bool countsFirst = false;           // every random count is drawn before the first spawn
  // The spawn order. Its rules, in this order, are also the order in which SpawnAi looks at the
  // flags.
  std::span<const SpawnStep> steps;
  bool timed = false;                 // the time limit runs from the start of play
  bool failsOnTimeOut = false;        // the player dies when the time runs out
  float (*hostageDeath)() = nullptr;  // after a scare the civilian dies this many seconds later
};

class MissionTable {
 public:
  static constexpr float kUfoHeight = 13.41f;  // the alien ship's height over its landing point
  static constexpr int kMissionsPerLevel = 7;  // the last of a level levels the player up
  // The row of a mission, or nullptr for a number outside 1 to 8.
  static const MissionRow* Row(int mission);
};

}  // namespace sl::game
