#pragma once
// A state behaviour of the mission intro: entering or leaving its state opens the level's start
// panel (LevelController_Korvid.StartPanel); while the state plays it logs each update,
// root-motion step and IK pass.
#include "engine/animation/StateMachineBehaviour.h"

namespace sl::game {

class IdleStarter : public StateMachineBehaviour {
  SL_OBJECT(IdleStarter, StateMachineBehaviour)

 public:
  void OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateUpdate(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateExit(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateMove(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
  void OnStateIK(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace sl::game
