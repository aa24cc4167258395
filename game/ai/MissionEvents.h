#pragma once
// What the characters and props tell the game scene's director (InGame), and the little they ask
// of it: deaths that count, hit and kill feedback, the alarm, the civilians' fear, the aliens'
// alert and flight. It lives on the level's "GameController" object; without a director (a test
// range) nobody hears. The level controller's part (time limit, failure, barrels) is LevelControl.
namespace sl {
class GameObject;
class Transform;
}  // namespace sl

namespace sl::game {

class MissionEvents {
 public:
  virtual ~MissionEvents() = default;

  // One counted enemy death (soldier, alien or zombie); the last one completes the mission.
  virtual void FinisCount() = 0;
  // Feedback of a hit that did not kill: the hit sound and crosshair animation.
  virtual void OnlyShoot() = 0;
  // Feedback of a kill, or the head-shot feedback (headShoot) of any head hit.
  virtual void KillEnemeySound(bool headShoot) = 0;
  // A soldier asks for the mission alarm; it sounds a second later and alerts every soldier.
  virtual void NewEnemyAlarm() = 0;
  // The same alarm, raised by an alien that boarded the UFO.
  virtual void EnemyAlarm() = 0;
  // A soldier of the alarm mission died: it leaves the list of those still alive.
  virtual void RemoveRealTimeEnemy(Transform* soldier) = 0;
  // A civilian or a zombie was hit: the civilians' fear sequence.
  virtual void QorxmaqStart() = 0;
  // An alien was hit: the fear sequence and, once per mission, the aliens' flight to the alert points.
  virtual void UfoAlert() = 0;

  // Every counted enemy is down and the mission-complete sequence is under way.
  virtual bool missionWon() const = 0;
  // The mission runs in alarm mode: the soldiers see nothing until something alerts them.
  virtual bool alarmEnemy() const = 0;
  // The alien fleeing to the UFO, or nullptr; one flees at a time.
  virtual GameObject* fleeingAlien() const = 0;
  virtual void SetFleeingAlien(GameObject* alien) = 0;
  // The UFO's approach point and the end point of the boarding move.
  virtual Transform* ufoTransform() const = 0;
  virtual Transform* ufoTransformLine() const = 0;
};

}  // namespace sl::game
