#pragma once
// Draws the mesh of the MeshFilter on the same object with the renderer's material, optionally
// placed inside the object by a mesh pose (a body part's shape on its bone, without a child object).
#include "engine/math/Matrix4x4.h"
#include "engine/render/Renderer.h"

namespace sl {

class MeshFilter;

class MeshRenderer : public Renderer {
  SL_OBJECT(MeshRenderer, Renderer)

 public:
  Vector3 meshOffset;                 // the mesh's position in the object's space
  Vector3 meshRotation;               // Euler degrees of the mesh in the object's space
  Vector3 meshScale = Vector3::one;   // the mesh's scale before the object's

  // Places the mesh inside the object.
  void SetMeshPose(const Vector3& offset, const Vector3& eulerDegrees, const Vector3& scale) {
    meshOffset = offset;
    meshRotation = eulerDegrees;
    meshScale = scale;
  }
  // The mesh's local-to-world matrix: the object's, then the mesh pose.
  Matrix4x4 meshToWorldMatrix() const;

  bool GetWorldBounds(Bounds& out) const override;
  void Submit(CameraPass& pass) override;
  // World-space bounds of the mesh; empty at the object's position without a mesh.
  Bounds bounds() const;
};

}  // namespace sl
