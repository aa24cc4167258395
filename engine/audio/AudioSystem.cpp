/*
 * Keeps sounds as voices and shares the backend's channels out among them. Play only adds a voice;
 * EndFrame advances positions by unscaled time, drops voices that ended or lost their source,
 * calls Allocate and then sends pause, gain and pan to the channels. Since a voice's position is
 * counted here and not read from the backend, a voice without a channel keeps its place and can
 * take one up later.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace sl {

namespace {
constexpr int kChannels = 32;
}

AudioSystem::AudioSystem() {
  const char* forced = std::getenv("SCOPELINE_AUDIO");
  bool wantDevice = Application::exists() && !Application::instance().headless() &&
                    !(forced && std::strcmp(forced, "null") == 0);
  if (wantDevice) {
    auto mixer = std::make_unique<MixerAudioBackend>();
    std::string error;
    if (mixer->Open(kChannels, error)) {
      backend_ = std::move(mixer);
    } else {
      Debug::LogWarning("Audio: no sound device (" + error + "); playing silently");
    }
  }
  // Covers a headless run, the forced null setting and a device that failed to open, so backend_
  // is set from here on.
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>(kChannels);
}

AudioSystem::~AudioSystem() {
  for (Voice& v : voices_) Release(v);
  voices_.clear();
}

AudioSystem* AudioSystem::Get() {
  if (!Application::exists()) return nullptr;
  return Application::instance().GetOrCreateSubsystem<AudioSystem>();
}

// Channel numbers belong to the backend that gave them, so they are handed back before the swap;
// Allocate then starts the voices on the new one from their kept positions.
void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return;
  for (Voice& v : voices_) Release(v);
  backend_ = std::move(backend);
  Allocate();
}

AudioSystem::Voice* AudioSystem::Find(int id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(int id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

// Takes the channel but leaves the voice and its position, so Allocate can start it again.
void AudioSystem::Release(Voice& v) {
  if (v.channel >= 0) backend_->Stop(v.channel);
  v.channel = -1;
}

int AudioSystem::Play(AudioSource* source, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale,
                      double fromFrame) {
  if (!clip) return 0;
  Voice v;
  v.id = nextId_++;
  v.source = source;
  v.clip = std::move(clip);
  v.oneShot = oneShot;
  v.volumeScale = volumeScale;
  // A start beyond the end is pulled back to the last frame, samples() - 1.
  v.position = std::clamp(fromFrame, 0.0, static_cast<double>(v.clip->samples() - 1));
  v.seq = seq_++;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void AudioSystem::Stop(int id) {
  for (auto it = voices_.begin(); it != voices_.end(); ++it)
    if (it->id == id) {
      Release(*it);
      voices_.erase(it);
      return;
    }
}

void AudioSystem::StopAll(const AudioSource* source) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->source.get() == source) {
      Release(*it);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

void AudioSystem::SetPaused(int id, bool paused) {
  if (Voice* v = Find(id)) v->paused = paused;
}

bool AudioSystem::Exists(int id) const { return Find(id) != nullptr; }

bool AudioSystem::Paused(int id) const {
  const Voice* v = Find(id);
  return v && v->paused;
}

bool AudioSystem::HasChannel(int id) const {
  const Voice* v = Find(id);
  return v && v->channel >= 0;
}

double AudioSystem::Position(int id) const {
  const Voice* v = Find(id);
  return v ? v->position : 0.0;
}

void AudioSystem::Seek(int id, double frame) {
  Voice* v = Find(id);
  if (!v) return;
  v->position = std::clamp(frame, 0.0, static_cast<double>(v->clip->samples() - 1));
  Release(*v);  // restarts from the new place at the next allocation
}

void AudioSystem::SetListenerVolume(float vol) { listenerVolume_ = std::clamp(vol, 0.0f, 1.0f); }

void AudioSystem::SetListener(AudioListener* l) { listener_ = l; }

AudioListener* AudioSystem::listener() const { return listener_.get(); }

void AudioSystem::ClearListener(const AudioListener* l) {
  // A listener that was already replaced must not clear its successor when it is disabled.
  if (listener_.get() == l) listener_ = nullptr;
}

int AudioSystem::audibleVoiceCount() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.channel >= 0; }));
}

void AudioSystem::Allocate() {
  // The most important voices hold the channels: lowest priority number, then the newest.
  std::vector<Voice*> order;
  for (Voice& v : voices_) order.push_back(&v);
  std::stable_sort(order.begin(), order.end(), [](const Voice* a, const Voice* b) {
    int pa = a->source ? a->source->priority : 128, pb = b->source ? b->source->priority : 128;
    if (pa != pb) return pa < pb;
    return a->seq > b->seq;
  });
  const size_t slots = static_cast<size_t>(backend_->channelCount());
  // Losers give up their channels before winners start, so a free one is there: with 33 voices of
  // equal priority on 32 channels the oldest goes silent but keeps advancing.
  for (size_t i = slots; i < order.size(); ++i) Release(*order[i]);
  for (size_t i = 0; i < std::min(slots, order.size()); ++i) {
    Voice& v = *order[i];
    AudioSource* src = v.source.get();
    float pitch = src ? std::clamp(src->pitch, 0.05f, 8.0f) : 1.0f;
    // The backend is passed the pitch only in Start, so a change needs a restart. It is measured
    // against the pitch at the last start, so small steps add up: 1.0 to 1.004 is left alone, a
    // further step to 1.008 restarts.
    if (v.channel >= 0 && std::fabs(pitch - v.channelPitch) > 0.005f) Release(v);
    if (v.channel < 0) {
      bool loop = !v.oneShot && src && src->loop;
      v.channel = backend_->Start(v.clip, v.position, pitch, loop);
      v.channelPitch = pitch;
    }
  }
}

void AudioSystem::EndFrame() {
  const double dt = appPaused_ ? 0.0 : Time::unscaledDeltaTime;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = *it;
    AudioSource* src = v.source.get();
    if (!src) {  // its source was destroyed
      Release(v);
      it = voices_.erase(it);
      continue;
    }
    bool halted = v.paused || (listenerPaused_ && !src->ignoreListenerPause);
    if (!halted) {
      v.position += dt * v.clip->frequency() * std::clamp(src->pitch, 0.05f, 8.0f);
      const double length = v.clip->samples();
      if (v.position >= length) {
        if (!v.oneShot && src->loop) {
          // fmod keeps the overshoot: in a 44100-frame clip, 44000 plus a step of 735 gives 44735
          // and wraps to 635.
          v.position = std::fmod(v.position, length);
        } else {
          Release(v);
          it = voices_.erase(it);
          continue;
        }
      }
    }
    ++it;
  }
  Allocate();
  for (Voice& v : voices_) {
    if (v.channel < 0) continue;
    // The first loop dropped voices without a source, so src is not null here.
    AudioSource* src = v.source.get();
    bool halted = appPaused_ || v.paused || (listenerPaused_ && !src->ignoreListenerPause);
    backend_->SetPaused(v.channel, halted);
    backend_->SetGain(v.channel, src->EffectiveGain() * v.volumeScale * listenerVolume_, src->Pan());
  }
  backend_->Update();
}

void AudioSystem::OnPause(bool paused) {
  appPaused_ = paused;
  // Sent at once instead of waiting for the next EndFrame; dt is zero there while the app is
  // paused, so positions stand still as well.
  for (Voice& v : voices_)
    if (v.channel >= 0) backend_->SetPaused(v.channel, paused || v.paused);
}

void AudioSystem::OnQuit() {
  for (Voice& v : voices_) Release(v);
  voices_.clear();
}

}  // namespace sl
