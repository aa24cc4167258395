#pragma once
// The records an ambient audio environment is configured with: its base layer (one looping
// clip, a shuffle or a playlist), effect entries (data only: nothing starts them) and the tagged
// sources that scene events start through playIndirect.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"

namespace sl {
class AudioClip;
class AudioSource;
}  // namespace sl

namespace sl::game {

struct BaseAudio {
  enum class Mode { Playlist = 0, Randomize = 1, FirstAsLoopOnly = 2 };
  Mode mode = Mode::Playlist;
  int priority = 128;            // the base source's priority (0 most important .. 256)
  float volume = 1.0f;           // [0, 1]
  bool ignoreMusicMute = false;  // no flow reads it
  bool JumpInRndSample = false;  // a single looping clip starts at a random point
  std::vector<std::shared_ptr<AudioClip>> clips;
};

struct FxAudio {
  enum class Mode { Loop = 0, RandomByTime = 1 };
  std::string name;
  ObjectRef<AudioSource> source;
  Mode mode = Mode::Loop;
  Vector2 RndMinMaxTimeInSec{10.0f, 30.0f};  // [Units: s]
  bool RepeatOnPlay = true;
  float FadeOutTime = 3.0f;                  // [Units: s]
};

struct indirectAudio {
  enum class Mode { Once = 0, Loop = 1 };
  std::string tag = "null";  // what playIndirect names, exactly
  Mode mode = Mode::Once;    // no flow reads it
  ObjectRef<AudioSource> source;
};

// Registers the three records for content.
void RegisterAmbientAudioRecords();

}  // namespace sl::game
