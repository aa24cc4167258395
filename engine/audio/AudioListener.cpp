/*
 * Forwards the listener's pause, volume and enabled state to the AudioSystem, which holds them, so
 * the static calls act on the whole scene. Without an AudioSystem, reads give not paused and full
 * volume, and writes are dropped.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace sl {

void AudioListener::Reflect(TypeBuilder<AudioListener>&) {}

bool AudioListener::pause() {
  auto* s = AudioSystem::Get();
  return s && s->listenerPaused();
}

void AudioListener::SetPause(bool paused) {
  if (auto* s = AudioSystem::Get()) s->SetListenerPaused(paused);
}

float AudioListener::volume() {
  auto* s = AudioSystem::Get();
  return s ? s->listenerVolume() : 1.0f;
}

void AudioListener::SetVolume(float v) {
  if (auto* s = AudioSystem::Get()) s->SetListenerVolume(v);
}

void AudioListener::OnEnable() {
  if (auto* s = AudioSystem::Get()) s->SetListener(this);
}

void AudioListener::OnDisable() {
  if (auto* s = AudioSystem::Get()) s->ClearListener(this);
}

}  // namespace sl
