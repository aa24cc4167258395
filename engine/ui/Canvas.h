#pragma once
// The root of a UI tree. A screen canvas covers the screen and scales with it from a reference
// resolution (1920 x 1080 matched by height, so 16:9 phones and 4:3 tablets show the same
// height and anchors keep elements at their edges). A world canvas sits at its transform in
// the world (its RectTransform gives its size in canvas units, its scale the world units per
// canvas unit) and is drawn where the camera projection callback puts it, facing the screen:
// health bars over soldiers.
#include <functional>

#include "engine/core/Component.h"
#include "engine/input/Rect.h"
#include "engine/math/Vector3.h"

namespace sl {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
  SL_OBJECT(Canvas, Component)

 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;                       // higher draws on top and takes touches first
  Vector2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 1.0f;            // 0 matches width, 1 height

  // Pixels per canvas unit (screen canvases) now.
  float scaleFactor() const;
  // The canvas rectangle in canvas units: the whole screen from (0, 0), or a world canvas's
  // own rectangle around its pivot.
  Rect rect() const;
  // Where canvas point (0, 0) lands on the screen and pixels per canvas unit there; false for a
  // world canvas behind the camera or without a projection.
  bool ScreenMapping(Vector2& origin, float& pixelsPerUnit) const;

  // World point -> screen pixels (bottom left) and depth; false when it is not in front of the
  // camera. Without one set, the main camera projects.
  using WorldToScreen = std::function<bool(const Vector3& world, Vector3& screen)>;
  static void SetWorldToScreen(WorldToScreen fn);
  static const WorldToScreen& worldToScreen();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sl
