#pragma once
// The game scene's level controller (LevelController_Korvid) as the rooms below the mission see
// it: the player it spawned, the start of play, the item HUD, the balances, the time limit and
// the failure panel. It lives on the level's "GameController" object; the range has none.
#include <string>

namespace sl {
class GameObject;
class Text;
}  // namespace sl

namespace sl::game {

class PlayerCheck;

class LevelControl {
 public:
  virtual ~LevelControl() = default;

  // The first-person player object, active or not; nullptr before it is spawned.
  virtual GameObject* player() const = 0;
  // The player's camera holder (its PlayerCheck), or nullptr.
  PlayerCheck* playerCheck() const;

  // Opens the start panel with the objectives and the item shop (the intro asks for it).
  virtual void StartPanel() = 0;
  // The player starts from the opening view: the start panel closes and play begins.
  virtual void FalseStartPanel() = 0;
  // Redraws the gold and cash balances (after a purchase or a reward).
  virtual void UpdateUi() = 0;
  // The in-play grenade count and grenade button (the rifle updates them as grenades go).
  virtual Text* grenadeCount() const = 0;
  virtual GameObject* grenadeButtonInGame() const = 0;
  // The mission's time limit counts down now, and the seconds left on it.
  virtual bool timerRunning() const = 0;
  virtual float timeLeft() const = 0;
  // One explosive barrel fewer standing.
  virtual void BarrelExploded() = 0;
  // The mission fails: the failure panel opens with these title and explanation texts.
  virtual void MissionFailedWith(const std::string& title, const std::string& explanation) = 0;
  // The player dies at once (an alien escaped in the UFO); the failure panel then opens with
  // these title and explanation texts instead of the death's own.
  virtual void KillPlayer(const std::string& title, const std::string& explanation) = 0;
};

}  // namespace sl::game
