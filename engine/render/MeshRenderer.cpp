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

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) { (void)t; }

bool MeshRenderer::GetWorldBounds(Bounds& out) const {
  const MeshFilter* f = GetComponent<MeshFilter>();
  const Mesh* m = f ? f->mesh() : nullptr;
  if (!m) return false;
  const Matrix4x4& w = transform()->localToWorldMatrix();
  const Bounds& b = m->bounds();
  Vector3 c = w.MultiplyPoint3x4(b.center);
  Vector3 e;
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
  pass.AddMesh(m, mat ? mat : &DefaultMaterial(), transform()->localToWorldMatrix(), this);
}

}  // namespace sl
