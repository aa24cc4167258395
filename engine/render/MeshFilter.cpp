/*
 * Picks the mesh to draw: a custom one wins, otherwise the built-in shape is fetched and
 * remembered.
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/Primitive.h"

namespace sl {

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) {
  t.Enum("mesh", &MeshFilter::primitive,
         {{"None", PrimitiveType::None},
          {"Cube", PrimitiveType::Cube},
          {"Sphere", PrimitiveType::Sphere},
          {"Capsule", PrimitiveType::Capsule},
          {"Cylinder", PrimitiveType::Cylinder},
          {"Plane", PrimitiveType::Plane},
          {"Quad", PrimitiveType::Quad}});
}

std::shared_ptr<Mesh> MeshFilter::sharedMesh() const {
  if (mesh_) return mesh_;
  // primitive is a public field that can change without SetPrimitive, so the remembered type is
  // compared on each call.
  if (cachedType_ != primitive || !cached_) {
    cached_ = Primitive::GetMesh(primitive);
    cachedType_ = primitive;
  }
  return cached_;
}

const Mesh* MeshFilter::mesh() const {
  if (mesh_) return mesh_.get();
  // cached_ still owns the mesh after the temporary pointer is gone.
  return sharedMesh().get();
}

void MeshFilter::CopyFrom(const Component& original) {
  mesh_ = static_cast<const MeshFilter&>(original).mesh_;
}

}  // namespace sl
