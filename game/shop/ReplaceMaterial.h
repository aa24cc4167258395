#pragma once
// Gives a prop one of several looks: when enabled it puts a random material of its list on the
// object's renderer and disables itself, so the choice holds for the life of the object.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace sl {
class Material;
}

namespace sl::game {

class ReplaceMaterial : public Component {
  SL_OBJECT(ReplaceMaterial, Component)

 public:
  std::vector<std::shared_ptr<Material>> Replace;  // the looks to choose from

  void OnEnable() override;
};

}  // namespace sl::game
