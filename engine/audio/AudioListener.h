#pragma once
// The ears of the scene, usually on the main camera: spatial sources fade and pan relative to
// it. Its static pause silences every source (except those that ignore it) and keeps their
// play positions until resumed; its static volume scales everything.
#include "engine/core/Component.h"

namespace sl {

class AudioListener : public Component {
  SL_OBJECT(AudioListener, Component)

 public:
  static bool pause();
  static void SetPause(bool paused);
  static float volume();
  static void SetVolume(float v);  // [0, 1]

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sl
