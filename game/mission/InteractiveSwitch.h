#pragma once
// A target-practice stage: when the player walks into the switch it hides, knocks down the
// stage's boss target and raises the others (starting the time trial on the object named
// "Timer" when it is a timed stage); once every other target is down the boss rises, and once
// the boss is down the stage ends and shows the next one. A level-end switch stops the timer
// instead. A stage without a boss ends when all its targets are down.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace sl {
class AudioClip;
}

namespace sl::game {

class TargetScript;
class TPSBundleTimeTrial;

class InteractiveSwitch : public Component {
  SL_OBJECT(InteractiveSwitch, Component)

 public:
  static constexpr int kIdle = 0;
  static constexpr int kMinions = 1;
  static constexpr int kBoss = 2;
  static constexpr int kLevelEnd = 3;
  static constexpr const char* kTimerName = "Timer";

  std::vector<ObjectRef<TargetScript>> targets;
  bool startVisible = false;
  ObjectRef<InteractiveSwitch> nextStage;   // shown when this stage ends
  bool levelEnd = false;                    // this switch ends the run
  bool timeTrial = false;                   // this stage starts the timer
  std::shared_ptr<AudioClip> activateSound;
  ObjectRef<GameObject> player;
  ObjectRef<TargetScript> boss;
  int minionsDead = 0;
  int currentState = kIdle;
  ObjectRef<TPSBundleTimeTrial> timer;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider* other) override;

  // Sets currentState and shows or hides the switch (its box collider and mesh renderer).
  void ToggleState(int active, bool visible);

 private:
  void EndStage();
};

}  // namespace sl::game
