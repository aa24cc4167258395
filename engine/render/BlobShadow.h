#pragma once
// A dark soft disc on the ground below its object, fading as the object rises.
#include "engine/render/Renderer.h"

namespace sl {

class BlobShadow : public Renderer {
  SL_OBJECT(BlobShadow, Renderer)

 public:
  BlobShadow();

  float size = 1.0f;          // diameter on the ground, world units
  float opacity = 0.5f;       // 0..1 at ground contact
  float groundHeight = 0.0f;  // world Y of the ground below the object
  float fadeHeight = 4.0f;    // height above the ground where the shadow is gone, > 0

  bool GetWorldBounds(Bounds& out) const override;
  void Submit(CameraPass& pass) override;
};

}  // namespace sl
