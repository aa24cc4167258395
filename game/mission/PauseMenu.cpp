/*
 * Stops the game clock while the pause panel is up and restores the earlier speed afterwards. The
 * panel's own active flag is the paused state, so no separate flag can drift from it.
 */
#include "game/mission/PauseMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace sl::game {

void PauseMenu::Reflect(TypeBuilder<PauseMenu>& t) {
  t.Field("panel", &PauseMenu::panel)
      .Field("playHud", &PauseMenu::playHud)
      .Field("otherPanels", &PauseMenu::otherPanels)
      .Method("Pause", &PauseMenu::Pause)
      .Method("Resume", &PauseMenu::Resume);
}

bool PauseMenu::paused() const {
  const GameObject* p = panel.get();
  return p && p->activeSelf();
}

bool PauseMenu::CanPause() const {
  const GameObject* hud = playHud.get();
  if (!hud || !hud->activeInHierarchy()) return false;
  for (const auto& other : otherPanels)
    if (const GameObject* o = other.get(); o && o->activeInHierarchy()) return false;
  return true;
}

void PauseMenu::Pause() {
  GameObject* p = panel.get();
  // A second pause would store the frozen 0 as the scale to restore. With the guard, a game slowed
  // to 0.5 goes to 0 and back to 0.5.
  if (!p || paused()) return;
  scaleBefore_ = Time::timeScale;
  Time::timeScale = 0.0f;
  p->SetActive(true);
}

void PauseMenu::Resume() {
  GameObject* p = panel.get();
  if (!p || !paused()) return;
  p->SetActive(false);
  Time::timeScale = scaleBefore_;
}

void PauseMenu::OnApplicationPause(bool pausedNow) {
  // Coming back to the foreground does nothing; the player has to resume from the panel.
  if (pausedNow && CanPause()) Pause();
}

}  // namespace sl::game
