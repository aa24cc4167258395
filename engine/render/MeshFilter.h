#pragma once
// The mesh a MeshRenderer on the same object draws: a built-in shape or a mesh made in code.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveType.h"

namespace sl {

class MeshFilter : public Component {
  SL_OBJECT(MeshFilter, Component)

 public:
  // The mesh drawn: the custom one if set, else the shared mesh of the primitive.
  const Mesh* mesh() const;
  std::shared_ptr<Mesh> sharedMesh() const;
  void SetMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
  void SetPrimitive(PrimitiveType p) {
    primitive = p;
    mesh_.reset();
  }

  PrimitiveType primitive = PrimitiveType::None;  // "mesh" in content

  void CopyFrom(const Component& original) override;  // shares a custom mesh with the copy

 private:
  std::shared_ptr<Mesh> mesh_;
  mutable std::shared_ptr<Mesh> cached_;
  mutable PrimitiveType cachedType_ = PrimitiveType::None;
};

}  // namespace sl
