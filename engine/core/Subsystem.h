#pragma once
// An engine service that the frame loop drives at fixed points (physics, navigation, animation,
// input, rendering, the store). Subsystems run in ascending order() within each phase.

namespace sl {

class Scene;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual int order() const { return 0; }
  // 1. Poll platform events.
  virtual void BeginFrame() {}
  // 2. After FixedUpdate of all components: one physics step and its callbacks.
  virtual void FixedStep(float dt) { (void)dt; }
  // 5. After delayed calls and sequences: agents, animators, root motion, IK.
  virtual void AfterUpdate(float dt) { (void)dt; }
  // 7. After deferred destruction and any scene change (store commit, analytics flush).
  virtual void EndFrame() {}
  // 8. Draw (skipped headless).
  virtual void Render() {}
  virtual void OnSceneLoaded(Scene& scene) { (void)scene; }
  virtual void OnPause(bool paused) { (void)paused; }
  virtual void OnQuit() {}
};

}  // namespace sl
