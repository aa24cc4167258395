#include "game/ai/IdleStarter.h"

#include "engine/core/Debug.h"
#include "game/weapon/LevelLinks.h"
#include "game/weapon/NamedAccess.h"

namespace sl::game {

void IdleStarter::Reflect(TypeBuilder<IdleStarter>&) {}

namespace {
void OpenStartPanel() { NamedAccess::Call(LevelLinks::LevelController(), "StartPanel"); }
}  // namespace

void IdleStarter::OnStateEnter(Animator*, const AnimatorStateInfo&, int) { OpenStartPanel(); }

void IdleStarter::OnStateExit(Animator*, const AnimatorStateInfo&, int) { OpenStartPanel(); }

void IdleStarter::OnStateUpdate(Animator*, const AnimatorStateInfo&, int) { Debug::Log("On Attack Update "); }

void IdleStarter::OnStateMove(Animator*, const AnimatorStateInfo&, int) { Debug::Log("On Attack Move "); }

void IdleStarter::OnStateIK(Animator*, const AnimatorStateInfo&, int) { Debug::Log("On Attack IK "); }

}  // namespace sl::game
