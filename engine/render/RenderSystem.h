#pragma once
// Draws every enabled camera in depth order (Render phase, order 0). Renderers, cameras, lights
// and billboards register themselves when they wake. Headless runs use the null backend; a
// windowed run installs the GL backend with the window (InstallWindowed), which also adds the
// event pump (BeginFrame, order -100) and the present step (Render, order 1000), leaving room
// for screen UI in between.
#include <memory>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/Subsystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace sl {

class Application;
class Billboard;
class Camera;
class Light;
class Renderer;
class Window;

class RenderSystem : public Subsystem {
 public:
  RenderSystem();  // the null backend
  ~RenderSystem() override;

  // The running application's render system, created on first use; nullptr without an application.
  static RenderSystem* Get();
  // Switches the application's rendering to an open window: the GL backend, the event pump and
  // the present step. False (with the reason logged) when OpenGL cannot be set up.
  static bool InstallWindowed(Application& app, std::shared_ptr<Window> window);

  int order() const override { return 0; }
  void Render() override;

  // Builds this frame's passes without drawing them (Render builds and then draws).
  void BuildFrame();
  // What the last Render or BuildFrame produced: passes in draw order.
  const FrameRecord& lastFrame() const { return frame_; }

  void Add(Renderer* r);
  void Add(Camera* c);
  void Add(Light* l);
  void Add(Billboard* b);

  // Active, enabled cameras in draw order (depth, then creation).
  std::vector<Camera*> cameras() const;
  Camera* mainCamera() const;
  // The light that lights the frame: RenderSettings::sun, else the first active light.
  Light* sunLight() const;

  void SetBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& backend() { return *backend_; }
  const std::shared_ptr<Window>& window() const { return window_; }

 private:
  void Compact();

  std::unique_ptr<RenderBackend> backend_;
  std::shared_ptr<Window> window_;
  std::vector<ObjectRef<Renderer>> renderers_;
  std::vector<ObjectRef<Camera>> cameras_;
  std::vector<ObjectRef<Light>> lights_;
  std::vector<ObjectRef<Billboard>> billboards_;
  FrameRecord frame_;
  int framesSinceCompact_ = 0;
};

}  // namespace sl
