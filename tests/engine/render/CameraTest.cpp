/*
 * Checks that the camera's conversions between world, viewport and screen space agree with each
 * other, with the projection matrix and with the rays cast from screen points. Tests build a
 * tagged camera through the fixture, push world points through one path and compare the result
 * with a second path or with hand geometry. Results depend on the global screen size, so the
 * fixture sets it around each test. The last test leaves geometry aside and follows which camera
 * counts as the main one while cameras are disabled, hidden and destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace sl;

namespace {

// Screen size is static state that outlives a test. Setting 1280x720 in both constructor and
// destructor keeps the 1024x768 case from leaking into whatever runs next.
struct CameraTest : ::testing::Test {
  Application app;
  CameraTest() { Screen::SetSize(1280, 720); }
  ~CameraTest() override { Screen::SetSize(1280, 720); }

  // The tag defaults to the one Camera::main() looks for; pass another to make a camera that it
  // skips. The scene owns the returned component, so destroy its game object rather than the
  // pointer.
  Camera* MakeCamera(const Vector3& pos, const Vector3& euler, const char* tag = "MainCamera") {
    GameObject* go = GameObject::Create("Camera");
    go->SetTag(tag);
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    return go->AddComponent<Camera>();
  }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

struct RoundTripCase {
  const char* name;
  Vector3 position, euler;
  float fov;
  ViewportRect rect;
  bool orthographic;
  int screenW, screenH;
  Vector3 world;
};

TEST_F(CameraTest, WorldToScreenToWorldRoundTrips) {
  const RoundTripCase cases[] = {
      {"ahead", {0, 0, 0}, {0, 0, 0}, 60, {}, false, 1280, 720, {0, 0, 10}},
      {"off-centre", {0, 1.7f, -5}, {0, 0, 0}, 40, {}, false, 1280, 720, {3, -1, 25}},
      {"turned and pitched", {10, 5, 3}, {20, 135, 0}, 40, {}, false, 1280, 720, {2, 1, -4}},
      {"rolled", {0, 2, 0}, {5, -30, 25}, 20, {}, false, 1280, 720, {-8, 4, 30}},
      {"tablet screen", {0, 0, 0}, {0, 10, 0}, 60, {}, false, 1024, 768, {1, 2, 50}},
      {"viewport rect", {1, 1, 1}, {-10, 45, 0}, 50, {0.5f, 0.25f, 0.5f, 0.5f}, false, 1280, 720, {5, 2, 7}},
      {"orthographic", {0, 10, 0}, {90, 0, 0}, 60, {}, true, 1280, 720, {2, 0, -3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The size must be set before projecting, because the aspect ratio and the pixel range both
    // come from it.
    Screen::SetSize(c.screenW, c.screenH);
    Camera* cam = MakeCamera(c.position, c.euler);
    cam->fieldOfView = c.fov;
    cam->rect = c.rect;
    cam->orthographic = c.orthographic;
    Vector3 s = cam->WorldToScreenPoint(c.world);
    // z is the depth along the camera's forward.
    EXPECT_NEAR(s.z, Vector3::Dot(c.world - c.position, cam->transform()->forward()), 1e-3f);
    ExpectNear(cam->ScreenToWorldPoint(s), c.world, 2e-3f);
    ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(c.world)), c.world, 2e-3f);
    // Destroyed at once, without waiting for a frame, so that the next case starts with no camera
    // left over from this one.
    Object::DestroyImmediate(cam->gameObject());
  }
}

TEST_F(CameraTest, ScreenAxesFollowTheWorld) {
  // Looking along +Z: +X is right on screen, +Y is up, the frustum's top edge is the top pixel row.
  Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  cam->fieldOfView = 60;
  Vector3 centre = cam->WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 640.0f);
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 360.0f);
  // The field of view is vertical, so half of 60 degrees gives the top edge: 10 * tan(30) = 5.77
  // units up at depth 10. The aspect ratio 1280 / 720 widens that to 10.26 units for the right
  // edge.
  float top = 10.0f * Mathf::Tan(30.0f * Mathf::Deg2Rad);
  EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 10}).y, 720.0f, 1e-2f);
  float right = top * 1280.0f / 720.0f;
  EXPECT_NEAR(cam->WorldToScreenPoint({right, 0, 10}).x, 1280.0f, 1e-2f);
  // A point behind the camera still converts, and its negative z is how a caller can tell.
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -10}).z, 0.0f);
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithScreenPoints) {
  // The GL backend draws with projectionMatrix * worldToCameraMatrix; the game aims with
  // WorldToScreenPoint. Both must put a point on the same pixel.
  Camera* cam = MakeCamera({3, 2, -4}, {12, 30, 5});
  cam->fieldOfView = 40;
  cam->rect = {0.1f, 0.0f, 0.8f, 1.0f};
  for (const Vector3& p : {Vector3(3, 2, 10), Vector3(8, 0, 6), Vector3(0, 5, 20)}) {
    Matrix4x4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix();
    // The product is written out row by row to keep w, which the perspective divide below needs.
    float x = clip.at(0, 0) * p.x + clip.at(0, 1) * p.y + clip.at(0, 2) * p.z + clip.at(0, 3);
    float y = clip.at(1, 0) * p.x + clip.at(1, 1) * p.y + clip.at(1, 2) * p.z + clip.at(1, 3);
    float z = clip.at(2, 0) * p.x + clip.at(2, 1) * p.y + clip.at(2, 2) * p.z + clip.at(2, 3);
    float w = clip.at(3, 0) * p.x + clip.at(3, 1) * p.y + clip.at(3, 2) * p.z + clip.at(3, 3);
    Vector3 s = cam->WorldToScreenPoint(p);
    // Dividing by w gives -1..1, and * 0.5 + 0.5 turns that into 0..1 of the camera's pixel rect.
    // Here the rect starts at 128 and is 1024 wide, so x / w = 0 lands on pixel 640.
    EXPECT_NEAR(cam->pixelX() + (x / w * 0.5f + 0.5f) * cam->pixelWidth(), s.x, 0.05f);
    EXPECT_NEAR(cam->pixelY() + (y / w * 0.5f + 0.5f) * cam->pixelHeight(), s.y, 0.05f);
    EXPECT_GT(z / w, -1.0f);
    EXPECT_LT(z / w, 1.0f);
  }
}

TEST_F(CameraTest, ScreenPointRayPassesThroughTheWorldPoint) {
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    Camera* cam = MakeCamera({1, 3, -2}, {15, 20, 0});
    cam->orthographic = ortho;
    Vector3 target{4, 1, 12};
    Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(target));
    Vector3 toTarget = target - ray.origin;
    // Removing the part of toTarget that runs along the ray leaves the distance from the line.
    // This holds only for a direction of unit length.
    Vector3 offLine = toTarget - ray.direction * Vector3::Dot(toTarget, ray.direction);
    EXPECT_LT(offLine.magnitude(), 1e-3f);
    // The distance alone would also accept a ray pointing away from the target, so the sign is
    // checked too.
    EXPECT_GT(Vector3::Dot(toTarget, ray.direction), 0.0f);
    // The ray starts on the near plane.
    EXPECT_NEAR(Vector3::Dot(ray.origin - cam->transform()->position(), cam->transform()->forward()),
                cam->nearClipPlane, 1e-4f);
    Object::DestroyImmediate(cam->gameObject());
  }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* untagged = MakeCamera({}, {}, "Untagged");
  Camera* off = MakeCamera({}, {});
  off->SetEnabled(false);
  Camera* second = MakeCamera({}, {});
  EXPECT_EQ(Camera::main(), second);
  // The camera was created before second, so it takes the lead again as soon as it is enabled.
  off->SetEnabled(true);
  EXPECT_EQ(Camera::main(), off);
  off->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), second);
  Object::Destroy(second->gameObject());
  // Destroy is deferred, so a frame has to pass before the camera is gone from the lookups.
  app.Frame();
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{untagged});
}

}  // namespace
