#pragma once
// Swaps the labels of a scene to their Turkish strings when the device speaks Turkish.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sl {
class Text;
}

namespace sl::game {

class TextLangugae : public Component {
  SL_OBJECT(TextLangugae, Component)

 public:
  std::vector<ObjectRef<Text>> Texts;      // labels to translate
  std::vector<std::string> StringsTurkish; // one per label, same order

  void Start() override;
};

}  // namespace sl::game
