#pragma once
// A strip through points (tracers, smoke trails, lasers), turned to face each camera.
// Points are in world space, or in the object's local space when useWorldSpace is false.
#include <vector>

#include "engine/render/Renderer.h"

namespace sl {

class LineRenderer : public Renderer {
  SL_OBJECT(LineRenderer, Renderer)

 public:
  LineRenderer();

  std::vector<Vector3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.1f;  // world units
  float endWidth = 0.1f;
  float widthMultiplier = 1.0f;
  Color startColor = Color::white;  // times the material colour
  Color endColor = Color::white;

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Grows with copies of the last point (or zeros), or drops points from the end.
  void SetPositionCount(int n);
  // Ignored outside 0..positionCount-1.
  void SetPosition(int i, const Vector3& p);
  Vector3 GetPosition(int i) const;
  void SetPositions(const std::vector<Vector3>& points) { positions = points; }
  void SetWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
  }
  void SetColors(const Color& start, const Color& end) {
    startColor = start;
    endColor = end;
  }
  // The points in world space.
  std::vector<Vector3> WorldPositions() const;

  bool GetWorldBounds(Bounds& out) const override;
  void Submit(CameraPass& pass) override;
};

}  // namespace sl
