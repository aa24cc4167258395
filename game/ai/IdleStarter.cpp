/*
 * Asks the level for its start panel on entering and on leaving an animator state, and only logs
 * in the other callbacks.
 */
#include "game/ai/IdleStarter.h"

#include "engine/core/Debug.h"
#include "game/links/GameController.h"
#include "game/weapon/LevelControl.h"

namespace sl::game {

void IdleStarter::Reflect(TypeBuilder<IdleStarter>&) {}

namespace {
void OpenStartPanel() {
  // Without a LevelControl the request is dropped.
  if (LevelControl* level = GameController::Get<LevelControl>()) level->StartPanel();
}
}  // namespace

void IdleStarter::OnStateEnter(Animator*, const AnimatorStateInfo&, int) { OpenStartPanel(); }

// Same request as on entry, so one full pass through the state makes it twice.
void IdleStarter::OnStateExit(Animator*, const AnimatorStateInfo&, int) { OpenStartPanel(); }

void IdleStarter::OnStateUpdate(Animator*, const AnimatorStateInfo&, int) { Debug::Log("On Attack Update "); }

void IdleStarter::OnStateMove(Animator*, const AnimatorStateInfo&, int) { Debug::Log("On Attack Move "); }

void IdleStarter::OnStateIK(Animator*, const AnimatorStateInfo&, int) { Debug::Log("On Attack IK "); }

}  // namespace sl::game
