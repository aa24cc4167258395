/*
 * Copies the game scene's mission status into a plain value through the level controller's and
 * score holder's static instances. Without a controller the defaults are returned at once. The
 * pointers inside are borrowed, so read the state again rather than keep it.
 */
#include "game/mission/MissionState.h"

#include "engine/core/GameObject.h"
#include "game/mission/LevelController_Korvid.h"
#include "game/mission/MissionComplete.h"
#include "game/mission/SimplePlayerHealth.h"
#include "game/progress/GameManager_Korvid.h"

namespace sl::game {

namespace {
// An unset panel, or one under an inactive parent, counts as not shown.
bool Shown(const ObjectRef<GameObject>& panel) { return panel && panel->activeInHierarchy(); }
}  // namespace

MissionState MissionState::Read() {
  MissionState s;
  LevelController_Korvid* lc = LevelController_Korvid::instance.get();
  if (!lc) return s;
  s.level = lc;
  s.startPanel = Shown(lc->StartMenuPanel);
  s.completePanel = Shown(lc->MissionCompletePanel);
  s.failedPanel = Shown(lc->MissionFailedPanel);
  s.mission = lc->Mission;
  if (GameManager_Korvid* scores = GameManager_Korvid::instance) {
    s.scores = true;
    s.killCount = scores->KillCount;
    s.headshootCount = scores->HeadshootCount;
  }
  // completePanel is true only when the panel reference is set, which makes this dereference
  // valid.
  if (s.completePanel) s.reward = lc->MissionCompletePanel->GetComponentInChildren<MissionComplete>();
  if (GameObject* player = lc->player())
    if (auto* health = player->GetComponentInChildren<SimplePlayerHealth>()) s.playerHealth = health->health;
  return s;
}

}  // namespace sl::game
