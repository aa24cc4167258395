/*
 * Works out a canvas's rectangle in canvas units and how those units map to screen pixels. An
 * overlay canvas takes both from the screen size and scale factor; a world canvas takes its
 * rectangle from its RectTransform and its mapping from projecting its transform. The projection
 * is one callback shared by all canvases. Enabling and disabling add the canvas to the UiSystem
 * and remove it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/CanvasLayout.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace sl {

namespace {
// Made on first use, so it can be set or read during static initialisation.
Canvas::WorldToScreen& Projection() {
  static Canvas::WorldToScreen fn;
  return fn;
}
}  // namespace

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Enum("renderMode", &Canvas::renderMode,
         {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay}, {"WorldSpace", RenderMode::WorldSpace}})
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

void Canvas::SetWorldToScreen(WorldToScreen fn) { Projection() = std::move(fn); }
const Canvas::WorldToScreen& Canvas::worldToScreen() { return Projection(); }

float Canvas::scaleFactor() const {
  return CanvasLayout::ScaleFactor(static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight()),
                                   referenceResolution.x, referenceResolution.y, matchWidthOrHeight);
}

Rect Canvas::rect() const {
  if (renderMode == RenderMode::WorldSpace) {
    const RectTransform* rt = GetComponent<RectTransform>();
    Vector2 size = rt ? rt->sizeDelta : Vector2{100.0f, 100.0f};
    Vector2 pv = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    // Puts the pivot at (0, 0): size 100 x 100 with pivot (0.5, 0.5) gives x and y of -50.
    return {-pv.x * size.x, -pv.y * size.y, size.x, size.y};
  }
  float s = scaleFactor();
  return {0.0f, 0.0f, static_cast<float>(Input::screenWidth()) / s, static_cast<float>(Input::screenHeight()) / s};
}

bool Canvas::ScreenMapping(Vector2& origin, float& pixelsPerUnit) const {
  if (renderMode == RenderMode::ScreenSpaceOverlay) {
    origin = Vector2::zero;
    pixelsPerUnit = scaleFactor();
    return true;
  }
  WorldToScreen project = Projection();
  if (!project) {
    project = [](const Vector3& w, Vector3& s) {
      Camera* cam = Camera::main();
      if (!cam) return false;
      s = cam->WorldToScreenPoint(w);
      return s.z > 0.0f;
    };
  }
  Vector3 p = transform()->position();
  Vector3 s0, s1;
  // The second point lies up() away from the first; their distance on screen gives the pixels per
  // world unit. With 50 pixels and a scale of 0.01, a canvas unit is 0.5 pixels.
  if (!project(p, s0) || !project(p + transform()->up(), s1)) return false;
  float pixelsPerWorldUnit = Vector2::Distance({s0.x, s0.y}, {s1.x, s1.y});
  origin = {s0.x, s0.y};
  pixelsPerUnit = pixelsPerWorldUnit * Mathf::Abs(transform()->lossyScale().y);
  return pixelsPerUnit > 0.0f;
}

void Canvas::OnEnable() {
  if (Application::exists()) Application::instance().GetOrCreateSubsystem<UiSystem>()->AddCanvas(this);
}

void Canvas::OnDisable() {
  // Looks the system up without creating it, so disabling a canvas never starts a UiSystem.
  if (Application::exists())
    if (auto* ui = Application::instance().GetSubsystem<UiSystem>()) ui->RemoveCanvas(this);
}

}  // namespace sl
