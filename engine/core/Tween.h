#pragma once
// Value tweens: a float that runs linearly from one value to another over scaled game time,
// handed to a callback once per frame (after delayed calls and sequences). The last step hands
// over exactly the end value, then the tween ends. A tween first steps on the frame after it
// starts, takes no step while scaled time stands still, keeps running while its owner's object
// is inactive and ends when its owner is destroyed.
#include <functional>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/Subsystem.h"

namespace sl {

class Component;

// Identifies a running tween, for Cancel.
struct TweenHandle {
  int id = 0;
  explicit operator bool() const { return id != 0; }
};

class Tween : public Subsystem {
 public:
  // Starts a tween of from -> to over `seconds` ([Limit: >= 0] [Units: s]; 0 ends on the first
  // step). onStep may start or cancel tweens and destroy objects.
  static TweenHandle Value(Component& owner, float from, float to, float seconds,
                           std::function<void(float)> onStep);
  // Ends a tween before its last step; a finished or unknown handle is ignored.
  static void Cancel(TweenHandle h);
  // Ends every tween of this owner.
  static void CancelAll(const Component& owner);
  static bool IsRunning(TweenHandle h);

  int order() const override { return -100; }  // before animators and agents
  void AfterUpdate(float dt) override;
  int running() const;

 private:
  struct Entry {
    ObjectRef<Component> owner;
    const Component* ownerKey;
    float from, to, seconds;
    double elapsed = 0.0;
    int startFrame;
    int id;
    std::function<void(float)> onStep;
    bool done = false;
  };
  static Tween* Get();
  std::vector<Entry> tweens_;
  int nextId_ = 1;
};

}  // namespace sl
