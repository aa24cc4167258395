#pragma once
// Logic attached to a state of a controller by registered type name. Each animator gets its own
// instance per state (configured from the controller's fields); callbacks run in the animation
// pass: enter when the state starts (a cross-fade's destination at its start), update every
// frame it plays, exit when it ends (a cross-fade's source at its end), move after the root
// motion step and IK in the layer's IK pass.
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/Reflection.h"

namespace sl {

class Animator;

class StateMachineBehaviour : public Object {
  SL_OBJECT(StateMachineBehaviour, Object)

 public:
  StateMachineBehaviour() = default;

  virtual void OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex);
  virtual void OnStateUpdate(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex);
  virtual void OnStateExit(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex);
  virtual void OnStateMove(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex);
  virtual void OnStateIK(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex);
};

}  // namespace sl
