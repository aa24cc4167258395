/*
 * Start hands the clip to the source, and Update either starts it and marks it as playing or, in
 * later frames, waits for its end and destroys the object.
 */
#include "game/audio/StartingEngineAudio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/progress/GameManager.h"

namespace sl::game {

void StartingEngineAudio::Reflect(TypeBuilder<StartingEngineAudio>& t) {
  t.Field("startEngineAudio", &StartingEngineAudio::startEngineAudio)
      .Field("isReallyPlaying", &StartingEngineAudio::isReallyPlaying);
}

void StartingEngineAudio::Start() {
  source_ = GetComponent<AudioSource>();
  if (AudioSource* s = source_.get()) s->clip = startEngineAudio;
}

void StartingEngineAudio::Update() {
  AudioSource* s = source_.get();
  if (isReallyPlaying) {
    if (!s || !s->isPlaying()) Object::Destroy(gameObject());
    return;
  }
  // isPlaying is asked again after Play, because a clip that cannot sound leaves it false and the
  // object then goes.
  if (s && !s->isPlaying() && GameManager::Sound()) s->Play();
  if (s && s->isPlaying()) {
    isReallyPlaying = true;
    return;
  }
  // It did not start: nothing to wait for.
  Object::Destroy(gameObject());
}

}  // namespace sl::game
