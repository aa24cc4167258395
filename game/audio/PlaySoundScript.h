#pragma once
// An animation-state behaviour: entering its state puts soundClip on the audio source of the
// animated object and plays it (nothing when the object has no source).
#include <memory>

#include "engine/animation/StateMachineBehaviour.h"

namespace sl {
class AudioClip;
}

namespace sl::game {

class PlaySoundScript : public StateMachineBehaviour {
  SL_OBJECT(PlaySoundScript, StateMachineBehaviour)

 public:
  std::shared_ptr<AudioClip> soundClip;

  void OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
};

}  // namespace sl::game
