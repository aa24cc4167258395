/*
 * Empty default callbacks, so a derived behaviour overrides just the ones it needs, and a Reflect
 * that adds no fields of its own to the builder.
 */
#include "engine/animation/StateMachineBehaviour.h"

namespace sl {

void StateMachineBehaviour::Reflect(TypeBuilder<StateMachineBehaviour>& t) { (void)t; }

void StateMachineBehaviour::OnStateEnter(Animator*, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateUpdate(Animator*, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateExit(Animator*, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateMove(Animator*, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateIK(Animator*, const AnimatorStateInfo&, int) {}

}  // namespace sl
