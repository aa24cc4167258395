#pragma once
// The start countdown: while it counts (3 s at first) the player's rifle and shooting are off;
// a tick sounds at each whole second and a start tick at 0, and the number fades out through
// each second. Then the controls come back, the time trial on this object is switched on and
// the countdown switches itself off. It counts from each time it is switched on (Restart, bound
// to a button, starts another run).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace sl {
class AudioClip;
class Text;
}  // namespace sl

namespace sl::game {

class StartCountdown : public Component {
  SL_OBJECT(StartCountdown, Component)

 public:
  ObjectRef<Text> countdown;                 // the number
  float timeToStart = 3.0f;                  // seconds left [Units: s]
  std::shared_ptr<AudioClip> countdownTick;  // each whole second
  std::shared_ptr<AudioClip> startTick;      // at 0
  int currentTime = 0;                       // the whole second shown
  ObjectRef<GameObject> player;
  Color fullAlpha, noAlpha;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

  // Stops a run of the time trial on this object and counts down again.
  void Restart();

 private:
  void Begin();
  void Finish();
  void Tick(const std::shared_ptr<AudioClip>& clip) const;
  void SetControls(bool on);

  float seconds_ = 3.0f;                     // the length set on the object
  bool pendingBegin_ = false;
  std::vector<ObjectRef<Component>> frozen_; // the controls it switched off
};

}  // namespace sl::game
