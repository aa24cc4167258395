#pragma once
// Plays the sources' voices: keeps each voice's play position on the unscaled game clock (so
// isPlaying ends when a clip ends, with or without a sound device), gives the real channels to
// the most important voices (lowest priority number, then the newest) and sets their gains from
// source volume, the listener's volume and pause, and distance. Advances at the end of each
// frame (EndFrame). Headless runs use the null backend; windowed runs open SDL_mixer (or fall
// back to the null backend with a warning; SCOPELINE_AUDIO=null forces it).
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Subsystem.h"

namespace sl {

class AudioClip;
class AudioListener;
class AudioSource;

class AudioSystem : public Subsystem {
 public:
  AudioSystem();
  ~AudioSystem() override;
  int order() const override { return 200; }
  void EndFrame() override;
  void OnPause(bool paused) override;
  void OnQuit() override;

  // The system of the running Application (created on first use); nullptr without one.
  static AudioSystem* Get();
  const char* backendName() const { return backend_->name(); }
  // Replaces the backend (voices restart on the new one).
  void UseBackend(std::unique_ptr<AudioBackend> backend);

  // A new voice of a source from a frame of its clip; its id.
  int Play(AudioSource* source, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale, double fromFrame);
  void Stop(int voice);
  void StopAll(const AudioSource* source);
  void SetPaused(int voice, bool paused);
  bool Exists(int voice) const;
  bool Paused(int voice) const;
  // The voice holds a backend channel.
  bool HasChannel(int voice) const;
  // Frame of the clip the voice is at.
  double Position(int voice) const;
  void Seek(int voice, double frame);

  bool listenerPaused() const { return listenerPaused_; }
  void SetListenerPaused(bool p) { listenerPaused_ = p; }
  float listenerVolume() const { return listenerVolume_; }
  void SetListenerVolume(float v);
  void SetListener(AudioListener* l);
  void ClearListener(const AudioListener* l);
  AudioListener* listener() const;

  int voiceCount() const { return static_cast<int>(voices_.size()); }
  // Voices that hold a channel now.
  int audibleVoiceCount() const;

 private:
  struct Voice {
    int id = 0;
    ObjectRef<AudioSource> source;
    std::shared_ptr<AudioClip> clip;
    double position = 0.0;  // clip frames
    bool oneShot = false;
    float volumeScale = 1.0f;
    bool paused = false;
    int channel = -1;
    float channelPitch = 1.0f;
    long long seq = 0;
  };
  Voice* Find(int id);
  const Voice* Find(int id) const;
  void Release(Voice& v);
  void Allocate();

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  int nextId_ = 1;
  long long seq_ = 0;
  bool listenerPaused_ = false;
  float listenerVolume_ = 1.0f;
  bool appPaused_ = false;
  ObjectRef<AudioListener> listener_;
};

}  // namespace sl
