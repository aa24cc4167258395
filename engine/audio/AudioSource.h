#pragma once
// Plays clips from a game object: one main clip (Play, Pause, Stop, loop, play position) and any
// number of overlapping one-shots. Volume, pitch and priority apply to all of its voices;
// spatialBlend 1 makes it fade with distance from the listener and pan to its side.
#include <memory>

#include "engine/core/Component.h"

namespace sl {

class AudioClip;

class AudioSource : public Component {
  SL_OBJECT(AudioSource, Component)

 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;        // [0, 1]
  float pitch = 1.0f;         // playback rate, [0.05, 8]; 2 plays an octave up in half the time
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;    // plays its clip when enabled
  int priority = 128;         // 0 most important .. 256 least; decides who sounds when channels run out
  float spatialBlend = 0.0f;  // 0: the same everywhere, 1: by distance and side
  float minDistance = 1.0f;   // world units of full volume
  float maxDistance = 500.0f; // world units beyond which it fades no further
  bool ignoreListenerPause = false;  // keeps playing while the listener is paused (menu sounds)

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip over whatever plays now, scaled by volumeScale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.0f);
  // A temporary source at a point that plays the clip once and is destroyed after it.
  static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& c, const Vector3& position, float volume = 1.0f);

  // The main clip is playing (not paused, not ended).
  bool isPlaying() const;
  // Playing, but without a channel to sound on (more important voices hold them all).
  bool isVirtual() const;
  // Play position of the main clip in frames / seconds.
  int timeSamples() const;
  void SetTimeSamples(int frames);
  float time() const;
  void SetTime(float seconds);
  // Gain of this source at the listener now (volume, mute, distance; not the listener's volume).
  float EffectiveGain() const;
  // -1 (left) .. 1 (right) at the listener.
  float Pan() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int voice_ = 0;
  double pendingStart_ = 0.0;  // frame the next Play starts from
};

}  // namespace sl
