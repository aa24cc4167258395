#pragma once
// Runs the demo HUD: the scope overlay while "Fire2" is held, a shot (sound, one round, the
// readiness ring emptied) on release of mouse button 0, reload on R, the mission timer, the
// aim-speed slider's readout, and the pause panel.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace sl {

class AudioClip;
class AudioSource;
class Camera;
class Image;
class Text;

class HudDemoController : public Component {
  SL_OBJECT(HudDemoController, Component)

 public:
  ObjectRef<GameObject> scope;      // vignette, reticle and readiness ring
  ObjectRef<GameObject> crosshair;  // shown while not aiming
  ObjectRef<GameObject> pausePanel;
  ObjectRef<Image> readiness;       // radial fill, refills over a second after each shot
  ObjectRef<Text> ammoText;
  ObjectRef<Text> timerText;
  ObjectRef<Text> aimSpeedText;
  ObjectRef<AudioSource> shotSource;
  ObjectRef<Camera> worldCamera;    // zooms in while aiming
  ObjectRef<Camera> weaponCamera;   // off while aiming: the scope replaces the rifle
  float defaultFov = 40.0f;         // degrees
  float aimFov = 8.0f;              // degrees through the scope
  float fovSpeed = 15.0f;           // blend rate per second
  std::shared_ptr<AudioClip> shotSound;
  std::shared_ptr<AudioClip> reloadSound;
  int magazine = 5;       // rounds per magazine
  int rounds = 5;         // rounds left
  float timeLeft = 120;   // seconds on the mission timer
  int shotsFired = 0;

  bool aiming() const { return aiming_; }
  void Pause();
  void Resume();
  void SetAimSpeed(float value);
  void Update() override;

 private:
  void Refresh();
  bool aiming_ = false;
};

}  // namespace sl
