/*
 * Renders frames by hand in a headless application and inspects the recorded result instead of
 * pixels. A test sets up cameras, boxes or lights, calls Render, then reads the passes and
 * lighting from lastFrame(). That covers which camera draws what, the order of passes and draws,
 * and the transforms handed on. The explicit call is needed because the frame loop does not render
 * without a window. The last two tests cover that headless behaviour itself, including the release
 * of handles to destroyed objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitive.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

using namespace sl;

namespace {

// Used as a bit position: the weapon camera's mask is 1 << 8 = 256, and the world camera takes the
// complement.
constexpr int kWeaponLayer = 8;

// Members are built in order, so the application exists before rs is fetched. RenderSettings is
// static, and it is reset on both sides so that a sun set by one test cannot light another.
struct RenderSystemTest : ::testing::Test {
  Application app;
  RenderSystem* rs = RenderSystem::Get();
  RenderSystemTest() {
    RenderSettings::Reset();
    Screen::SetSize(1280, 720);
  }
  ~RenderSystemTest() override { RenderSettings::Reset(); }

  // Cameras draw by rising depth, and mask has one bit per layer; -1 sets every bit and so sees
  // all layers.
  Camera* MakeCamera(const char* name, float depth, int mask, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    auto* cam = go->AddComponent<Camera>();
    cam->depth = depth;
    cam->cullingMask = mask;
    return cam;
  }
  GameObject* Box(const char* name, const Vector3& pos, int layer = 0) {
    GameObject* go = Primitive::Create(PrimitiveType::Cube, name);
    go->transform()->SetPosition(pos);
    go->SetLayer(layer);
    return go;
  }
  // Returns null when the camera had no pass. The pointer leads into the last frame's list, so
  // look it up again after each Render.
  const CameraPass* PassOf(const Camera* cam) const {
    for (const CameraPass& p : rs->lastFrame().passes)
      if (p.camera == cam) return &p;
    return nullptr;
  }
  // The pass is dereferenced unchecked, so assert that PassOf found one before calling this.
  static bool Drew(const CameraPass* pass, const GameObject* go) {
    return std::any_of(pass->drawn.begin(), pass->drawn.end(),
                       [&](const Renderer* r) { return r->gameObject() == go; });
  }
};

TEST_F(RenderSystemTest, CullingMaskKeepsALayerOutOfACamera) {
  Camera* world = MakeCamera("World", 0, ~(1 << kWeaponLayer));
  Camera* weapon = MakeCamera("Weapon", 1, 1 << kWeaponLayer, world->transform());
  GameObject* house = Box("House", {0, 0, 10});
  GameObject* rifle = Box("Rifle", {0.3f, -0.2f, 0.8f}, kWeaponLayer);
  rs->Render();
  ASSERT_NE(PassOf(world), nullptr);
  ASSERT_NE(PassOf(weapon), nullptr);
  EXPECT_TRUE(Drew(PassOf(world), house));
  EXPECT_FALSE(Drew(PassOf(world), rifle));
  EXPECT_TRUE(Drew(PassOf(weapon), rifle));
  EXPECT_FALSE(Drew(PassOf(weapon), house));
  // Moving an object to another layer moves it to the other camera.
  house->SetLayer(kWeaponLayer);
  // The layer is read while rendering, so the change shows up with the next frame and needs no
  // other call.
  rs->Render();
  EXPECT_FALSE(Drew(PassOf(world), house));
  EXPECT_TRUE(Drew(PassOf(weapon), house));
}

TEST_F(RenderSystemTest, CamerasDrawInDepthOrderWithTheWeaponCameraLast) {
  // Created out of order on purpose.
  Camera* weapon = MakeCamera("Weapon", 1, 1 << kWeaponLayer);
  weapon->clearFlags = CameraClearFlags::Depth;
  Camera* world = MakeCamera("World", 0, ~(1 << kWeaponLayer));
  Camera* minimap = MakeCamera("Level", -1, -1);
  Camera* off = MakeCamera("Kill", 2, -1);
  off->SetEnabled(false);
  rs->Render();
  const auto& passes = rs->lastFrame().passes;
  // Four cameras exist but the disabled one gets no pass. The rest are sorted by depth -1, 0, 1,
  // not by creation order.
  ASSERT_EQ(passes.size(), 3u);
  EXPECT_EQ(passes[0].camera, minimap);
  EXPECT_EQ(passes[1].camera, world);
  EXPECT_EQ(passes[2].camera, weapon);
  EXPECT_EQ(passes[2].clearFlags, CameraClearFlags::Depth);
  off->SetEnabled(true);
  rs->Render();
  // Depth 2 puts it behind the weapon camera once it is enabled.
  EXPECT_EQ(rs->lastFrame().passes.back().camera, off);
}

TEST_F(RenderSystemTest, OnlyActiveEnabledRenderersInTheViewDraw) {
  Camera* cam = MakeCamera("World", 0, -1);
  GameObject* ahead = Box("Ahead", {0, 0, 10});
  GameObject* behind = Box("Behind", {0, 0, -10});
  GameObject* farAway = Box("Beyond far plane", {0, 0, 2000});
  GameObject* inactive = Box("Inactive", {1, 0, 10});
  inactive->SetActive(false);
  GameObject* disabled = Box("Disabled", {-1, 0, 10});
  disabled->GetComponent<MeshRenderer>()->SetEnabled(false);
  GameObject* parentOff = GameObject::Create("Parent");
  GameObject* child = Box("Child", {0, 1, 10});
  // The child itself stays active; it must drop out only because its parent is off.
  child->transform()->SetParent(parentOff->transform());
  parentOff->SetActive(false);
  GameObject* doomed = Box("Doomed", {0, -1, 10});
  Object::Destroy(doomed);
  // Lets the deferred destroy take effect. The frame does not draw when headless, hence the Render
  // call after it.
  app.Frame();
  rs->Render();
  const CameraPass* pass = PassOf(cam);
  ASSERT_NE(pass, nullptr);
  EXPECT_TRUE(Drew(pass, ahead));
  for (GameObject* go : {behind, farAway, inactive, disabled, child}) EXPECT_FALSE(Drew(pass, go)) << go->name();
  // The count also covers the destroyed box, which is kept out of the loop above because
  // go->name() would read a dead object.
  EXPECT_EQ(pass->drawn.size(), 1u);
}

TEST_F(RenderSystemTest, OpaqueDrawsFrontToBackAndBlendedBackToFront) {
  Camera* cam = MakeCamera("World", 0, -1);
  GameObject* nearBox = Box("Near", {0, 0, 5});
  GameObject* farBox = Box("Far", {0, 0, 30});
  GameObject* nearGlass = Box("Near glass", {1, 0, 6});
  GameObject* farGlass = Box("Far glass", {1, 0, 20});
  for (GameObject* g : {nearGlass, farGlass})
    g->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Unlit(Color(1, 1, 1, 0.5f), BlendMode::Transparent));
  rs->Render();
  const CameraPass* pass = PassOf(cam);
  // Opaque boxes go near to far, 5 before 30, so that hidden pixels can be rejected early by
  // depth.
  ASSERT_EQ(pass->opaque.size(), 2u);
  EXPECT_EQ(pass->opaque[0].renderer->gameObject(), nearBox);
  EXPECT_EQ(pass->opaque[1].renderer->gameObject(), farBox);
  ASSERT_EQ(pass->blended.size(), 2u);
  // The blended list holds the draw order as indices into transparent, so the order must be read
  // through it. Far glass at 20 comes before near glass at 6, because blending builds on what is
  // already behind.
  EXPECT_EQ(pass->transparent[static_cast<size_t>(pass->blended[0].index)].renderer->gameObject(), farGlass);
  EXPECT_EQ(pass->transparent[static_cast<size_t>(pass->blended[1].index)].renderer->gameObject(), nearGlass);
}

TEST_F(RenderSystemTest, BillboardsTurnToEachCamera) {
  Camera* cam = MakeCamera("World", 0, -1);
  cam->transform()->SetPosition({5, 3, -2});
  cam->transform()->SetEulerAngles({10, 40, 0});
  GameObject* bar = Primitive::Create(PrimitiveType::Quad, "HealthBar");
  bar->transform()->SetPosition({8, 2, 6});
  auto* bb = bar->AddComponent<Billboard>();
  rs->Render();
  // Render itself turns the billboard, so its transform is only up to date for the camera after
  // that call.
  EXPECT_LT(Quaternion::Angle(bar->transform()->rotation(), cam->transform()->rotation()), 0.01f);
  bb->keepUpright = true;
  rs->Render();
  Vector3 f = bar->transform()->forward();
  EXPECT_NEAR(f.y, 0.0f, 1e-5f);
  // Upright mode keeps the camera's 40 degree yaw and drops its 10 degree pitch, so the bar faces
  // the camera without leaning.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, f, Vector3::up), 40.0f, 0.01f);
  EXPECT_NEAR(Vector3::Dot(bar->transform()->up(), Vector3::up), 1.0f, 1e-5f);
}

TEST_F(RenderSystemTest, TheSunLightsTheFrame) {
  MakeCamera("World", 0, -1);
  GameObject* first = GameObject::Create("First light");
  first->transform()->SetEulerAngles({90, 0, 0});
  auto* a = first->AddComponent<Light>();
  a->color = Color(1, 0.5f, 0.25f);
  a->intensity = 2;
  GameObject* second = GameObject::Create("Second light");
  second->transform()->SetEulerAngles({30, 90, 0});
  auto* b = second->AddComponent<Light>();
  rs->Render();
  // The colour is multiplied by the intensity, alpha included: (1, 0.5, 0.25, 1) * 2 = (2, 1, 0.5,
  // 2).
  EXPECT_EQ(rs->lastFrame().lighting.lightColor, Color(2, 1, 0.5f, 2));
  // A light shines along its forward, and a 90 degree pitch points that straight down.
  EXPECT_NEAR(rs->lastFrame().lighting.lightDirection.y, -1.0f, 1e-5f);
  // An explicit sun takes precedence over the light picked by default. Its white result is a new
  // light's default colour and intensity.
  RenderSettings::sun = b;
  rs->Render();
  EXPECT_EQ(rs->lastFrame().lighting.lightColor, Color::white);
  a->gameObject()->SetActive(false);
  // With no explicit sun and the first light's object inactive, the choice has to fall on the
  // remaining light.
  RenderSettings::sun.reset();
  rs->Render();
  EXPECT_EQ(rs->sunLight(), b);
}

TEST_F(RenderSystemTest, MeshPosePlacesAShapeInsideItsObject) {
  // A capsule 0.2 wide and 0.6 tall lying along the bone's Z, 0.3 in front of the bone.
  Camera* cam = MakeCamera("World", 0, -1);
  GameObject* bone = Primitive::Create(PrimitiveType::Capsule, "LowerArm");
  bone->transform()->SetPosition({1, 1, 5});
  bone->transform()->SetEulerAngles({0, 90, 0});
  auto* r = bone->GetComponent<MeshRenderer>();
  // The pose is applied inside the object's own transform: scale, then rotation, then offset, and
  // only then the bone's turn and position.
  r->SetMeshPose({0, 0, 0.3f}, {90, 0, 0}, {0.2f, 0.3f, 0.2f});
  rs->Render();
  const CameraPass* pass = PassOf(cam);
  ASSERT_EQ(pass->opaque.size(), 1u);
  const Matrix4x4& m = pass->opaque[0].model;
  // The offset of 0.3 along local Z becomes world +X through the bone's 90 degree yaw, so the
  // centre moves from x = 1 to 1.3.
  EXPECT_LT(Vector3::Distance(m.MultiplyPoint3x4(Vector3::zero), {1.3f, 1, 5}), 1e-4f);
  // The capsule's ends (local y = +-1) lie along world X after both turns.
  EXPECT_LT(Vector3::Distance(m.MultiplyPoint3x4({0, 1, 0}), {1.6f, 1, 5}), 1e-4f);
  Bounds b = r->bounds();
  // The capsule is 2 tall and 1 wide before scaling, so its length is 2 * 0.3 = 0.6 and its
  // thickness 0.2.
  EXPECT_NEAR(b.size().x, 0.6f, 1e-4f);
  EXPECT_NEAR(b.size().y, 0.2f, 1e-4f);
  EXPECT_NEAR(b.size().z, 0.2f, 1e-4f);
}

TEST_F(RenderSystemTest, HeadlessRenderingUsesTheNullBackend) {
  MakeCamera("World", 0, -1);
  Box("Box", {0, 0, 5});
  EXPECT_FALSE(rs->backend().drawsPixels());
  // Starting from non-zero sizes and a filled buffer shows that a failed read resets them rather
  // than leaving stale values.
  int w = 1, h = 1;
  std::vector<uint8_t> pixels(4);
  EXPECT_FALSE(rs->backend().ReadPixels(w, h, pixels));
  EXPECT_EQ(w, 0);
  EXPECT_TRUE(pixels.empty());
  // The frame loop skips the Render phase headless.
  app.Frame();
  EXPECT_TRUE(rs->lastFrame().passes.empty());
}

// A headless run never draws, yet the render system must let go of what was destroyed: the
// weak handles it keeps hold each object's liveness cell, one more with every scene load.
TEST_F(RenderSystemTest, HeadlessRunsLetGoOfDestroyedRenderersCamerasLightsAndBillboards) {
  // AddComponent is a template, so each kind is wrapped in a function that returns the common base
  // type.
  struct Case {
    const char* kind;
    std::function<Component*(GameObject*)> add;
  };
  const Case cases[] = {
      {"renderer", [](GameObject* go) -> Component* { return go->AddComponent<MeshRenderer>(); }},
      {"camera", [](GameObject* go) -> Component* { return go->AddComponent<Camera>(); }},
      {"light", [](GameObject* go) -> Component* { return go->AddComponent<Light>(); }},
      {"billboard", [](GameObject* go) -> Component* { return go->AddComponent<Billboard>(); }},
  };
  // Each kind goes through 40 * 50 = 2000 objects, enough turnover for the registry to clear out
  // its dead handles.
  constexpr int kLoads = 40, kPerLoad = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    GameObject* first = GameObject::Create("First");
    // A weak pointer watches the cell without keeping it alive, so it expires when the last handle
    // is let go.
    std::weak_ptr<ObjectCell> cell = c.add(first)->cell();
    Object::Destroy(first);
    app.Frame();
    // The handle may outlive the object for a while, since clearing is not done at once. Without
    // this check the final one could pass for a cell that was never held.
    ASSERT_FALSE(cell.expired());  // the registry's handle is all that holds it now
    for (int load = 0; load < kLoads; ++load) {
      std::vector<GameObject*> made;
      for (int i = 0; i < kPerLoad; ++i) {
        made.push_back(GameObject::Create("Churn"));
        c.add(made.back());
      }
      // One frame runs with the objects alive and another after their destruction, as in a scene
      // being loaded and left.
      app.Frame();
      for (GameObject* go : made) Object::Destroy(go);
      app.Frame();
    }
    EXPECT_TRUE(cell.expired());
  }
}

}  // namespace
