#pragma once
// The pause of a mission: the HUD's pause button and the pause panel's resume. Pausing freezes
// the game clock and shows the panel; resuming hides it and gives back the time scale the game
// had. The game pauses itself when the application is sent to the background (the window
// loses focus or is minimised) during play, so the player comes back to the panel, not to the
// middle of a fire fight.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace sl::game {

class PauseMenu : public Component {
  SL_OBJECT(PauseMenu, Component)

 public:
  ObjectRef<GameObject> panel;                  // the pause panel
  ObjectRef<GameObject> playHud;                // shown only during play
  std::vector<ObjectRef<GameObject>> otherPanels;  // while one is up there is nothing to pause

  // Freezes the game and shows the panel (nothing when it is up already).
  void Pause();
  // Hides the panel and gives back the time scale of before the pause.
  void Resume();
  bool paused() const;
  // Play is on: the HUD is up and no other panel is.
  bool CanPause() const;

  void OnApplicationPause(bool pausedNow) override;

 private:
  float scaleBefore_ = 1.0f;
};

}  // namespace sl::game
