/*
 * Turns the component's calls into voices of the AudioSystem, which does the playing. voice_ holds
 * the id of the main clip's latest voice, or 0, and is checked with Exists before its position is
 * used because a voice can end by itself. One-shots leave no id here. Each frame the system reads
 * EffectiveGain and Pan back for the voices that hold a channel.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace sl {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("priority", &AudioSource::priority)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

void AudioSource::Play() {
  auto* s = AudioSystem::Get();
  if (!s || !clip) return;
  if (voice_) s->Stop(voice_);
  voice_ = s->Play(this, clip, false, 1.0f, pendingStart_);
  pendingStart_ = 0.0;
}

// Ends the one-shots too, since StopAll matches voices by source, whereas a new Play replaces only
// the main voice.
void AudioSource::Stop() {
  if (auto* s = AudioSystem::Get()) s->StopAll(this);
  voice_ = 0;
  pendingStart_ = 0.0;
}

void AudioSource::Pause() {
  if (auto* s = AudioSystem::Get(); s && voice_) s->SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  if (auto* s = AudioSystem::Get(); s && voice_) s->SetPaused(voice_, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (auto* s = AudioSystem::Get(); s && c) s->Play(this, c, true, volumeScale, 0.0);
}

// The delay before destruction turns the clip's length into scaled time: 2 s of sound at timeScale
// 0.5 gives a delay of 1. The floor of 0.01 keeps it above zero while time stands still.
void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& c, const Vector3& position, float vol) {
  if (!c) return;
  GameObject* go = GameObject::Create("One shot audio");
  go->transform()->SetPosition(position);
  auto* src = go->AddComponent<AudioSource>();
  src->clip = c;
  src->spatialBlend = 1.0f;
  src->volume = vol;
  src->Play();
  // Sound runs on unscaled time, destruction on scaled time.
  Object::Destroy(go, c->length() * Mathf::Max(0.01f, Time::timeScale));
}

bool AudioSource::isPlaying() const {
  auto* s = AudioSystem::Get();
  return s && voice_ && s->Exists(voice_) && !s->Paused(voice_);
}

bool AudioSource::isVirtual() const {
  auto* s = AudioSystem::Get();
  // isPlaying has already ruled out a null system.
  return isPlaying() && !s->HasChannel(voice_);
}

int AudioSource::timeSamples() const {
  auto* s = AudioSystem::Get();
  if (s && voice_ && s->Exists(voice_)) return static_cast<int>(s->Position(voice_));
  return static_cast<int>(pendingStart_);
}

// Keeps the frame between 0 and the clip's last one; with no live voice it waits in pendingStart_
// for the next Play.
void AudioSource::SetTimeSamples(int frames) {
  double f = frames < 0 ? 0.0 : static_cast<double>(frames);
  if (clip) f = Mathf::Min(static_cast<float>(f), static_cast<float>(clip->samples() - 1));
  auto* s = AudioSystem::Get();
  if (s && voice_ && s->Exists(voice_)) s->Seek(voice_, f);
  else pendingStart_ = f;
}

float AudioSource::time() const {
  return clip ? static_cast<float>(timeSamples()) / static_cast<float>(clip->frequency()) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  if (clip) SetTimeSamples(static_cast<int>(seconds * static_cast<float>(clip->frequency())));
}

namespace {
const Transform* ListenerTransform() {
  auto* s = AudioSystem::Get();
  const AudioListener* l = s ? s->listener() : nullptr;
  return l && l->isActiveAndEnabled() ? l->transform() : nullptr;
}
}  // namespace

float AudioSource::EffectiveGain() const {
  if (mute) return 0.0f;
  float g = Mathf::Clamp01(volume);
  float blend = Mathf::Clamp01(spatialBlend);
  if (blend > 0.0f) {
    float spatial = 1.0f;
    if (const Transform* l = ListenerTransform()) {
      float minD = Mathf::Max(0.01f, minDistance);
      // Max keeps the clamp's bounds in order when maxDistance is below minDistance.
      float d = Mathf::Clamp(Vector3::Distance(l->position(), transform()->position()), minD, Mathf::Max(minD, maxDistance));
      spatial = minD / d;
    }
    g *= Mathf::Lerp(1.0f, spatial, blend);
  }
  return g;
}

float AudioSource::Pan() const {
  float blend = Mathf::Clamp01(spatialBlend);
  const Transform* l = blend > 0.0f ? ListenerTransform() : nullptr;
  if (!l) return 0.0f;
  Vector3 to = transform()->position() - l->position();
  // Too close to have a direction, so it stays centred; otherwise straight right gives 1 and ahead
  // or behind gives 0, times the blend.
  if (to.magnitude() < 1e-4f) return 0.0f;
  return Vector3::Dot(to.normalized(), l->right()) * blend;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace sl
