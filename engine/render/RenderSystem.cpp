/*
 * Turns the live scene objects into a frame of camera passes and hands it to a backend. Objects
 * add themselves to four lists of references that test false once their object is destroyed.
 * BuildFrame refills the one frame record: the lighting once, then for each camera its view, the
 * billboards turned to it, the draws of the renderers in view, and their sorting. The lists are
 * pruned as they grow and now and then while building, yet readers still check each entry, since
 * it may be disabled or awaiting destruction.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePresenter.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/render/WindowEventPump.h"

namespace sl {

namespace {

// The six planes of a view frustum, each (a, b, c, d) with a point inside when ax+by+cz+d >= 0.
struct Frustum {
  float planes[6][4];

  // Each plane is the w row of the clip matrix plus or minus its x, y or z row, because a point is
  // inside when -w <= x, y, z <= w. For i = 0 this gives w + x >= 0 and then w - x >= 0. The
  // planes are not normalised, which is enough for Intersects as it only looks at the sign of a
  // sum.
  explicit Frustum(const Matrix4x4& clip) {
    for (int i = 0; i < 3; ++i)
      for (int s = 0; s < 2; ++s) {
        float sign = s == 0 ? 1.0f : -1.0f;
        float* p = planes[i * 2 + s];
        for (int c = 0; c < 4; ++c) p[c] = clip.at(3, c) + sign * clip.at(i, c);
      }
  }
  // Tests the box corner that lies furthest inside each plane: d is the value at the centre and r
  // the most the extents can add. For the plane x + 1 >= 0 and a centre at x = -3, an extent of 1
  // gives -2 + 1 < 0 and rejects the box, while an extent of 2 gives 0 and keeps it. A box outside
  // the frustum but not wholly behind one single plane also passes, so the test errs towards
  // drawing.
  bool Intersects(const Bounds& b) const {
    for (const auto& p : planes) {
      float d = p[0] * b.center.x + p[1] * b.center.y + p[2] * b.center.z + p[3];
      float r = Mathf::Abs(p[0]) * b.extents.x + Mathf::Abs(p[1]) * b.extents.y + Mathf::Abs(p[2]) * b.extents.z;
      if (d + r < 0.0f) return false;
    }
    return true;
  }
};

template <class T>
void DropDead(std::vector<ObjectRef<T>>& v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](const ObjectRef<T>& r) { return !r; }), v.end());
}

// Registers an item. Before the list would grow its storage, the destroyed entries make room, and
// when most entries live the storage doubles, so a scan comes at most once per doubling. A
// headless run never draws, so without this the lists kept every renderer that ever woke.
template <class T>
void Register(std::vector<ObjectRef<T>>& v, T* item) {
  // With 8 entries at capacity 8, 3 live ones leave enough room and nothing grows, while 5 live
  // ones exceed half and the capacity becomes 16. At capacity 0 nothing is reserved and
  // emplace_back makes the first allocation.
  if (v.size() == v.capacity()) {
    DropDead(v);
    if (v.size() > v.capacity() / 2) v.reserve(2 * v.capacity());
  }
  v.emplace_back(item);
}

// A component that was asked to be destroyed counts as gone at once, even while its reference
// still resolves.
bool Live(const Component* c) { return c && !c->destroyRequested() && c->isActiveAndEnabled(); }

}  // namespace

RenderSystem::RenderSystem() : backend_(std::make_unique<NullRenderBackend>()) {}

RenderSystem::~RenderSystem() {
  backend_.reset();  // GL objects go before the window's context
  window_.reset();
}

RenderSystem* RenderSystem::Get() {
  if (!Application::exists()) return nullptr;
  return Application::instance().GetOrCreateSubsystem<RenderSystem>();
}

bool RenderSystem::InstallWindowed(Application& app, std::shared_ptr<Window> window) {
  std::string error;
  if (!window) return false;
  auto gl = std::make_unique<GLRenderBackend>();
  // Init runs before the application is touched, so a failure keeps the current backend and adds
  // no subsystem.
  if (!gl->Init(&error)) {
    Debug::LogError("render: cannot set up OpenGL: " + error);
    return false;
  }
  RenderSystem* rs = app.GetOrCreateSubsystem<RenderSystem>();
  rs->SetBackend(std::move(gl));
  rs->window_ = window;
  app.AddSubsystem(std::make_unique<WindowEventPump>(window));
  app.AddSubsystem(std::make_unique<FramePresenter>(window));
  return true;
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  // Null installs the null backend, so Render and backend() can dereference backend_ without a
  // check.
  backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void RenderSystem::Add(Renderer* r) { Register(renderers_, r); }
void RenderSystem::Add(Camera* c) { Register(cameras_, c); }
void RenderSystem::Add(Light* l) { Register(lights_, l); }
void RenderSystem::Add(Billboard* b) { Register(billboards_, b); }

void RenderSystem::Compact() {
  DropDead(renderers_);
  DropDead(cameras_);
  DropDead(lights_);
  DropDead(billboards_);
}

std::vector<Camera*> RenderSystem::cameras() const {
  std::vector<Camera*> out;
  for (const auto& ref : cameras_)
    if (Camera* c = ref.get(); Live(c)) out.push_back(c);
  // The stable sort keeps cameras of equal depth in the order they registered.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

// The first registered live camera with the tag wins, whatever its depth.
Camera* RenderSystem::mainCamera() const {
  for (const auto& ref : cameras_)
    if (Camera* c = ref.get(); Live(c) && c->CompareTag("MainCamera")) return c;
  return nullptr;
}

Light* RenderSystem::sunLight() const {
  // A sun that is set but disabled is passed over for the first live light.
  if (Light* s = RenderSettings::sun.get(); Live(s)) return s;
  for (const auto& ref : lights_)
    if (Light* l = ref.get(); Live(l)) return l;
  return nullptr;
}

void RenderSystem::BuildFrame() {
  // The loops below skip dead entries anyway; this keeps them from piling up in lists that no
  // longer grow.
  if (++framesSinceCompact_ >= 60) {
    Compact();
    framesSinceCompact_ = 0;
  }
  frame_.width = Screen::width();
  frame_.height = Screen::height();

  LightingState& L = frame_.lighting;
  if (Light* sun = sunLight()) {
    L.lightDirection = sun->transform()->forward().normalized();
    L.lightColor = sun->color * Mathf::Max(sun->intensity, 0.0f);
  } else {
    // Without a sun the black light adds nothing, and the direction is only a valid unit vector to
    // fill the field.
    L.lightDirection = Vector3::down;
    L.lightColor = Color::black;
  }
  float ai = Mathf::Max(RenderSettings::ambientIntensity, 0.0f);
  L.ambientSky = RenderSettings::ambientLight * ai;
  L.ambientGround = RenderSettings::ambientGroundColor * ai;
  L.fog = RenderSettings::fog;
  L.fogMode = RenderSettings::fogMode;
  L.fogColor = RenderSettings::fogColor;
  L.fogStart = RenderSettings::fogStartDistance;
  // Keeps the linear fog range from being empty or reversed: a start of 50 with an end of 20 gives
  // an end of 50.001.
  L.fogEnd = Mathf::Max(RenderSettings::fogEndDistance, RenderSettings::fogStartDistance + 1e-3f);
  L.fogDensity = RenderSettings::fogDensity;
  L.time = Time::time;

  std::vector<Camera*> cams = cameras();
  // Passes left from the last frame are reused, so each must be cleared before it is filled.
  frame_.passes.resize(cams.size());

  for (size_t i = 0; i < cams.size(); ++i) {
    Camera* cam = cams[i];
    CameraPass& pass = frame_.passes[i];
    pass.Clear();
    Transform* ct = cam->transform();
    pass.camera = cam;
    pass.depth = cam->depth;
    pass.x = cam->pixelX();
    pass.y = cam->pixelY();
    pass.width = cam->pixelWidth();
    pass.height = cam->pixelHeight();
    pass.view = cam->worldToCameraMatrix();
    pass.projection = cam->projectionMatrix();
    pass.position = ct->position();
    Quaternion rot = ct->rotation();
    pass.forward = rot * Vector3::forward;
    pass.right = rot * Vector3::right;
    pass.up = rot * Vector3::up;
    pass.clearFlags = cam->clearFlags;
    pass.background = cam->backgroundColor;
    pass.sky = cam->clearFlags == CameraClearFlags::Skybox ? RenderSettings::skybox.get() : nullptr;
    pass.fog = RenderSettings::fog;

    // Billboards turn before the renderers submit, so that draws made from their transforms face
    // this camera. The next camera turns them again, and after the frame they keep the facing of
    // the last camera whose mask included them.
    for (const auto& ref : billboards_)
      if (Billboard* b = ref.get(); Live(b) && (cam->cullingMask & (1 << (b->gameObject()->layer() & 31))))
        b->Face(pass.position, rot);

    Frustum frustum(pass.projection * pass.view);
    for (const auto& ref : renderers_) {
      Renderer* r = ref.get();
      if (!Live(r)) continue;
      // Layer 3 tests the mask bit worth 8; the & 31 keeps the shift below 32.
      if (!(cam->cullingMask & (1 << (r->gameObject()->layer() & 31)))) continue;
      Bounds b;
      if (r->GetWorldBounds(b) && !frustum.Intersects(b)) continue;
      pass.drawn.push_back(r);
      r->Submit(pass);
    }
    // Within a queue, opaque draws run near to far so the depth test can discard hidden pixels
    // early. Each item must carry a material, as the comparison dereferences it.
    std::stable_sort(pass.opaque.begin(), pass.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
      int qa = a.material->queue(), qb = b.material->queue();
      return qa != qb ? qa < qb : a.distance < b.distance;
    });
    // Blended draws run far to near, because blending needs what lies behind to be drawn first:
    // distances 2, 9, 5 in one queue become 9, 5, 2.
    std::stable_sort(pass.blended.begin(), pass.blended.end(), [](const BlendedDraw& a, const BlendedDraw& b) {
      return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance;
    });
  }
}

void RenderSystem::Render() {
  BuildFrame();
  backend_->Draw(frame_);
}

}  // namespace sl
