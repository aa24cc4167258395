#pragma once
// A scene's background sound: a base layer on a child object named "environment" that loops one
// clip (optionally from a random point), shuffles several clips (never the same twice in a row)
// or plays them as a playlist, plus tagged sources that scene events start with playIndirect.
// The sequences count the time the sound is actually heard (unscaled, not while the listener is
// paused or the sound switch is off), so slow motion and pauses do not cut or stall them. With
// the sound switch off nothing plays, and switching it back on resumes the base layer.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/audio/AmbientAudio.h"

namespace sl::game {

class AudioEnvironment : public Component {
  SL_OBJECT(AudioEnvironment, Component)

 public:
  static constexpr int kNoClipYet = 100;             // lastBaseAudioId before the first clip
  static constexpr float kJumpFrom = 0.05f;          // random start window of a single clip, as
  static constexpr float kJumpTo = 0.95f;            // fractions of its samples
  static constexpr float kShortestStep = 1.0f;       // a sequence step lasts at least this [Units: s]
  static constexpr const char* kChildName = "environment";

  BaseAudio baseAudio;
  ObjectRef<AudioSource> myBase;                 // the base layer's source, made at start
  int lastBaseAudioId = kNoClipYet;              // index of the clip last started
  std::vector<FxAudio> fxAudios;                 // kept as data
  std::vector<indirectAudio> indirectAudios;     // tagged sources for playIndirect

  void Start() override;
  void Update() override;

  // Plays the source of every entry whose tag equals tag (case-sensitive), in list order.
  void playIndirect(const std::string& tag);

 private:
  Coroutine ShuffleSequence();
  Coroutine PlaylistSequence();
  // Waits until the base layer has been heard for seconds.
  Coroutine Hear(float seconds);
  // Seconds a sequence step of clip i lasts.
  float StepSeconds(int i) const;
  // Sets clip i on the base source and plays it unless it plays already.
  void StartClip(int i);
  void PlayBase();
  static bool SoundOn();

  bool pausedBySwitch_ = false;   // the switch went off while the base layer played
  bool skippedBySwitch_ = false;  // a play was due while the switch was off
};

}  // namespace sl::game
