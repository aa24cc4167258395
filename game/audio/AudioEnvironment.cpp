/*
 * Plays a scene's background sound from one base source and a list of tagged sources. Start builds
 * the base source and picks one of three courses: a single looping clip, or one of two endless
 * coroutines for several clips. Both coroutines repeat the same step: StartClip, wait in Hear,
 * stop the source. Update polls the sound switch each frame, and two flags tell it whether the
 * base layer has to be unpaused or started when the switch comes back on.
 */
#include "game/audio/AudioEnvironment.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/progress/GameManager.h"

namespace sl::game {

void AudioEnvironment::Reflect(TypeBuilder<AudioEnvironment>& t) {
  t.Field("baseAudio", &AudioEnvironment::baseAudio)
      .Field("myBase", &AudioEnvironment::myBase)
      .Field("lastBaseAudioId", &AudioEnvironment::lastBaseAudioId)
      .Field("fxAudios", &AudioEnvironment::fxAudios)
      .Field("indirectAudios", &AudioEnvironment::indirectAudios)
      .Method("playIndirect", &AudioEnvironment::playIndirect);
}

namespace {
// The nearest integer, halves to even.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

bool AudioEnvironment::SoundOn() { return GameManager::Sound(); }

void AudioEnvironment::Start() {
  const auto& clips = baseAudio.clips;
  if (clips.empty()) return;
  GameObject* child = GameObject::Create(kChildName);
  child->transform()->SetParent(transform(), false);
  auto* source = child->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->clip = clips[0];
  source->priority = baseAudio.priority;
  source->volume = baseAudio.volume;
  // Only a lone clip loops; with two or more, the coroutines change the clip.
  source->loop = clips.size() < 2;
  myBase = source;

  if (clips.size() == 1) {
    int start = 0;
    if (baseAudio.JumpInRndSample && clips[0]) {
      const double samples = clips[0]->samples();
      // A clip of 100000 samples starts somewhere in the window from 5000 to 95000.
      start = Random::Range(RoundHalfEven(samples * kJumpFrom), RoundHalfEven(samples * kJumpTo));
    }
    source->SetTimeSamples(start);
    PlayBase();
    baseAudio.mode = BaseAudio::Mode::FirstAsLoopOnly;
  } else if (baseAudio.mode == BaseAudio::Mode::Randomize) {
    StartCoroutine(ShuffleSequence());
  } else {
    // Makes the first playlist step work out -1 + 1 = 0, the first clip.
    lastBaseAudioId = -1;
    StartCoroutine(PlaylistSequence());
  }
}

void AudioEnvironment::Update() {
  const bool on = SoundOn();
  // Tagged sources are stopped, not paused, and no flag remembers them: they stay silent until a
  // new playIndirect.
  if (!on)
    for (const indirectAudio& entry : indirectAudios)
      if (AudioSource* s = entry.source.get(); s && s->isPlaying()) s->Stop();
  AudioSource* base = myBase.get();
  if (!base) return;
  if (!on && base->isPlaying()) {
    base->Pause();
    pausedBySwitch_ = true;
  } else if (on && pausedBySwitch_) {
    pausedBySwitch_ = false;
    base->UnPause();
  } else if (on && skippedBySwitch_) {
    skippedBySwitch_ = false;
    base->Play();
  }
}

void AudioEnvironment::playIndirect(const std::string& tag) {
  if (!SoundOn()) return;
  for (const indirectAudio& entry : indirectAudios)
    if (entry.tag == tag)
      if (AudioSource* s = entry.source.get()) s->Play();
}

void AudioEnvironment::PlayBase() {
  AudioSource* base = myBase.get();
  if (!base) return;
  if (SoundOn()) base->Play();
  else skippedBySwitch_ = true;
}

void AudioEnvironment::StartClip(int i) {
  AudioSource* base = myBase.get();
  if (!base) return;
  base->clip = baseAudio.clips[static_cast<size_t>(i)];
  lastBaseAudioId = i;
  if (!base->isPlaying() && !pausedBySwitch_) PlayBase();
}

float AudioEnvironment::StepSeconds(int i) const {
  const auto& clip = baseAudio.clips[static_cast<size_t>(i)];
  // An empty or missing clip would restart the step every frame.
  return std::fmax(clip ? clip->length() : 0.0f, kShortestStep);
}

Coroutine AudioEnvironment::Hear(float seconds) {
  float heard = 0.0f;
  while (heard < seconds) {
    // The frame is awaited before its time is added, and a silent frame adds nothing, so the wait
    // stands still while the switch is off.
    co_await NextFrame();
    if (SoundOn() && !AudioListener::pause()) heard += Time::unscaledDeltaTime;
  }
}

Coroutine AudioEnvironment::ShuffleSequence() {
  const int count = static_cast<int>(baseAudio.clips.size());
  for (;;) {
    // Drawn again until it differs from the last index. This ends only with two or more clips,
    // which Start ensures.
    int i = Random::Range(0, count);
    while (i == lastBaseAudioId) i = Random::Range(0, count);
    StartClip(i);
    co_await Hear(StepSeconds(i));
    skippedBySwitch_ = false;
    // StartClip plays only when the source is not playing, so the old clip has to be stopped
    // first.
    if (AudioSource* base = myBase.get(); base && base->isPlaying()) base->Stop();
  }
}

Coroutine AudioEnvironment::PlaylistSequence() {
  const int last = static_cast<int>(baseAudio.clips.size()) - 1;
  for (;;) {
    // With three clips last is 2 and the indices run 0, 1, 2, 0.
    int i = lastBaseAudioId < last ? lastBaseAudioId + 1 : 0;
    StartClip(i);
    co_await Hear(StepSeconds(i));
    skippedBySwitch_ = false;
    if (AudioSource* base = myBase.get(); base && base->isPlaying()) base->Stop();
  }
}

}  // namespace sl::game
