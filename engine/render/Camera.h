#pragma once
// A view of the world drawn into a viewport of the screen. Cameras draw in ascending depth;
// each draws the renderers whose layer is in its culling mask. Screen points are pixels from
// the bottom left of the screen with z the distance in front of the camera (world units);
// viewport points are 0..1 across the camera's own rect.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/render/DrawList.h"

namespace sl {

// A part of the screen, each value a fraction of its width or height.
struct ViewportRect {
  float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

class Camera : public Component {
  SL_OBJECT(Camera, Component)

 public:
  float fieldOfView = 60.0f;    // vertical, degrees, (0, 180)
  float nearClipPlane = 0.3f;   // world units, > 0
  float farClipPlane = 1000.0f; // world units, > near
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor = Color(0.19f, 0.30f, 0.47f);
  int cullingMask = -1;  // bit per layer
  float depth = 0.0f;    // draw order, lower first
  ViewportRect rect;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height, world units

  // The first active, enabled camera tagged "MainCamera", or nullptr.
  static Camera* main();
  // Active, enabled cameras in draw order.
  static std::vector<Camera*> allCameras();

  // The viewport in pixels (x, y from the bottom left of the screen).
  int pixelX() const;
  int pixelY() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // World to camera space: +X right, +Y up, +Z forward (scale ignored).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  // Camera space to OpenGL clip space.
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // A ray from the near plane through a screen point (z ignored).
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;

  void Awake() override;

 private:
  // Camera-space point at depth z through a viewport point.
  Vector3 ViewportToCamera(float vx, float vy, float z) const;
};

}  // namespace sl
