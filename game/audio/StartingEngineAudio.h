#pragma once
// A one-shot sound object: it plays its clip once on its own audio source and then removes
// itself. An object whose clip cannot play (no source, no clip, an empty clip) or that starts
// while the sound switch is off removes itself at once, silent.
#include <memory>

#include "engine/core/Component.h"

namespace sl {
class AudioClip;
class AudioSource;
}  // namespace sl

namespace sl::game {

class StartingEngineAudio : public Component {
  SL_OBJECT(StartingEngineAudio, Component)

 public:
  std::shared_ptr<AudioClip> startEngineAudio;
  bool isReallyPlaying = false;  // the sound has been seen playing

  void Start() override;
  void Update() override;

 private:
  ObjectRef<AudioSource> source_;
};

}  // namespace sl::game
