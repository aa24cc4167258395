/*
 * Gives the animated object's source the state's clip on entry, replacing the one it held.
 */
#include "game/audio/PlaySoundScript.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace sl::game {

void PlaySoundScript::Reflect(TypeBuilder<PlaySoundScript>& t) { t.Field("soundClip", &PlaySoundScript::soundClip); }

void PlaySoundScript::OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) {
  AudioSource* source = animator ? animator->GetComponent<AudioSource>() : nullptr;
  if (!source) return;
  // The clip is set before Play, so that this state's sound is the one started.
  source->clip = soundClip;
  source->Play();
}

}  // namespace sl::game
