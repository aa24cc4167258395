/*
 * Converts points between world, viewport and screen space and works out the camera's pixel
 * rectangle and matrices. A world point goes through worldToCameraMatrix, is divided by the half
 * extents of the view at its depth, and is then scaled into the pixel rectangle; the way back
 * undoes these steps through ViewportToCamera. Both directions carry the camera depth in z, so a
 * point can make the round trip. Awake hands the camera to the RenderSystem, which main and
 * allCameras then ask.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace sl {

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Enum("clearFlags", &Camera::clearFlags,
            {{"Skybox", CameraClearFlags::Skybox},
             {"SolidColor", CameraClearFlags::SolidColor},
             {"Depth", CameraClearFlags::Depth},
             {"Nothing", CameraClearFlags::Nothing}})
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("depth", &Camera::depth)
      .Field("rect", &Camera::rect)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize);
}

void Camera::Awake() {
  if (RenderSystem* rs = RenderSystem::Get()) rs->Add(this);
}

Camera* Camera::main() {
  RenderSystem* rs = RenderSystem::Get();
  return rs ? rs->mainCamera() : nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  RenderSystem* rs = RenderSystem::Get();
  return rs ? rs->cameras() : std::vector<Camera*>{};
}

namespace {
float Clamp01(float v) { return Mathf::Clamp01(v); }
}  // namespace

int Camera::pixelX() const { return static_cast<int>(Clamp01(rect.x) * Screen::width()); }
int Camera::pixelY() const { return static_cast<int>(Clamp01(rect.y) * Screen::height()); }

int Camera::pixelWidth() const {
  float right = Clamp01(rect.x + rect.width);
  // Subtracting truncated edges lets neighbouring viewports meet without a gap: on a screen 101
  // pixels wide the two halves get 50 and 101 - 50 = 51. The minimum of 1 keeps aspect from
  // dividing by zero.
  return Mathf::Max(1, static_cast<int>(right * Screen::width()) - pixelX());
}

int Camera::pixelHeight() const {
  float top = Clamp01(rect.y + rect.height);
  return Mathf::Max(1, static_cast<int>(top * Screen::height()) - pixelY());
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::cameraToWorldMatrix() const {
  return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Inverts the rigid pose directly: q * (p - position) is q * p plus q * -position.
  Quaternion q = transform()->rotation().Inverse();
  Vector3 t = q * -transform()->position();
  return Matrix4x4::TRS(t, q, Vector3::one);
}

Matrix4x4 Camera::projectionMatrix() const {
  // Near is kept above zero and far beyond near, so the projection has a depth range to divide by.
  float n = Mathf::Max(nearClipPlane, 1e-4f);
  float f = Mathf::Max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return Matrix4x4::Orthographic(-w, w, -h, h, n, f);
  }
  return Matrix4x4::Perspective(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector3 c = worldToCameraMatrix().MultiplyPoint3x4(world);
  float hx, hy;
  if (orthographic) {
    hy = orthographicSize;
    hx = hy * aspect();
  } else {
    // Keeps the sign but not the zero, so a point in the camera's plane does not divide by zero.
    // Behind the camera hx and hy turn negative and x and y come out mirrored; callers must check
    // z.
    float z = Mathf::Abs(c.z) < 1e-6f ? (c.z < 0.0f ? -1e-6f : 1e-6f) : c.z;
    hy = z * Mathf::Tan(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    hx = hy * aspect();
  }
  return {c.x / hx * 0.5f + 0.5f, c.y / hy * 0.5f + 0.5f, c.z};
}

Vector3 Camera::ViewportToCamera(float vx, float vy, float z) const {
  float nx = vx * 2.0f - 1.0f, ny = vy * 2.0f - 1.0f;
  // The same half height as in WorldToViewportPoint: at 90 degrees and z 10 it is 10, so vy 0.75
  // gives y 5.
  float hy = orthographic ? orthographicSize
                          : z * Mathf::Tan(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f) * 0.5f * Mathf::Deg2Rad);
  return {nx * hy * aspect(), ny * hy, z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  return cameraToWorldMatrix().MultiplyPoint3x4(ViewportToCamera(v.x, v.y, v.z));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  return {(s.x - pixelX()) / static_cast<float>(pixelWidth()), (s.y - pixelY()) / static_cast<float>(pixelHeight()),
          s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  return {pixelX() + v.x * pixelWidth(), pixelY() + v.y * pixelHeight(), v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& v) const {
  float n = Mathf::Max(nearClipPlane, 1e-4f);
  Matrix4x4 toWorld = cameraToWorldMatrix();
  if (orthographic) {
    return Ray(toWorld.MultiplyPoint3x4(ViewportToCamera(v.x, v.y, n)), transform()->forward());
  }
  Vector3 near = ViewportToCamera(v.x, v.y, n);
  // In camera space the eye is the origin, so the near-plane point is also the ray's direction.
  return Ray(toWorld.MultiplyPoint3x4(near), toWorld.MultiplyVector(near));
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

}  // namespace sl
