/*
 * Hands the mesh of the object's MeshFilter to a camera pass and reports its box in world space.
 * Drawing and bounds both go through meshToWorldMatrix, so the box follows the same mesh pose as
 * the picture.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFilter.h"

namespace sl {

namespace {
const Material& DefaultMaterial() {
  static const std::shared_ptr<Material> m = Material::Lit(Color(0.8f, 0.8f, 0.8f));
  return *m;
}
}  // namespace

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.Field("meshOffset", &MeshRenderer::meshOffset)
      .Field("meshRotation", &MeshRenderer::meshRotation)
      .Field("meshScale", &MeshRenderer::meshScale);
}

Matrix4x4 MeshRenderer::meshToWorldMatrix() const {
  const Matrix4x4& w = transform()->localToWorldMatrix();
  if (meshOffset.Exactly(Vector3::zero) && meshRotation.Exactly(Vector3::zero) && meshScale.Exactly(Vector3::one))
    return w;
  // The pose stands on the right so that it applies to the mesh first and the object's transform
  // second.
  return w * Matrix4x4::TRS(meshOffset, Quaternion::Euler(meshRotation), meshScale);
}

bool MeshRenderer::GetWorldBounds(Bounds& out) const {
  const MeshFilter* f = GetComponent<MeshFilter>();
  const Mesh* m = f ? f->mesh() : nullptr;
  if (!m) return false;
  Matrix4x4 w = meshToWorldMatrix();
  const Bounds& b = m->bounds();
  Vector3 c = w.MultiplyPoint3x4(b.center);
  Vector3 e;
  // Absolute matrix entries give the tightest axis-aligned box around the turned one. A cube with
  // extents 0.5 turned 45 degrees about Y gets x = 0.707 * 0.5 + 0.707 * 0.5 = 0.707.
  for (int r = 0; r < 3; ++r)
    e[r] = Mathf::Abs(w.at(r, 0)) * b.extents.x + Mathf::Abs(w.at(r, 1)) * b.extents.y +
           Mathf::Abs(w.at(r, 2)) * b.extents.z;
  out.center = c;
  out.extents = e;
  return true;
}

Bounds MeshRenderer::bounds() const {
  Bounds b;
  if (!GetWorldBounds(b)) b.center = transform()->position();
  return b;
}

void MeshRenderer::Submit(CameraPass& pass) {
  const MeshFilter* f = GetComponent<MeshFilter>();
  const Mesh* m = f ? f->mesh() : nullptr;
  if (!m || m->indices.empty()) return;
  const Material* mat = sharedMaterial();
  pass.AddMesh(m, mat ? mat : &DefaultMaterial(), meshToWorldMatrix(), this);
}

}  // namespace sl
