#pragma once
// The persistent sound manager: effect clips, device vibration and the background music, which
// it chooses for the saved mission before its first frame. A later copy destroys itself.
#include <memory>

#include "engine/core/Component.h"

namespace sl {
class AudioClip;
class AudioSource;
}  // namespace sl

namespace sl::game {

class SoundManager : public Component {
  SL_OBJECT(SoundManager, Component)

 public:
  static inline SoundManager* instance = nullptr;

  ObjectRef<AudioSource> efxSource;       // effects
  std::shared_ptr<AudioClip> btnSfx;      // button click
  std::shared_ptr<AudioClip> timeSfx;     // timer tick
  ObjectRef<AudioSource> BackroundMusic;  // music
  std::shared_ptr<AudioClip> Default;     // calm music
  std::shared_ptr<AudioClip> ZombiUfo;    // tense music of missions 3, 4 and 6

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // One device vibration when vibration is on.
  void playVibrate();
};

}  // namespace sl::game
