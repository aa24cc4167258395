#pragma once
// Draws the mesh of the MeshFilter on the same object with the renderer's material.
#include "engine/render/Renderer.h"

namespace sl {

class MeshFilter;

class MeshRenderer : public Renderer {
  SL_OBJECT(MeshRenderer, Renderer)

 public:
  bool GetWorldBounds(Bounds& out) const override;
  void Submit(CameraPass& pass) override;
  // World-space bounds of the mesh; empty at the object's position without a mesh.
  Bounds bounds() const;
};

}  // namespace sl
