#pragma once
// Procedural flat-shaded meshes and objects made of them.
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveType.h"

namespace sl {

class GameObject;
class Transform;

class Primitive {
 public:
  // The shared mesh of a shape, built once; nullptr for None.
  static std::shared_ptr<Mesh> GetMesh(PrimitiveType type);
  // A new mesh of a shape (for editing); nullptr for None.
  static std::shared_ptr<Mesh> BuildMesh(PrimitiveType type);
  // A new object with a MeshFilter of the shape and a MeshRenderer of a lit material of that colour.
  static GameObject* Create(PrimitiveType type, const std::string& name = "", Transform* parent = nullptr,
                            const Color& color = Color::white);
};

}  // namespace sl
