#pragma once
// The settings panel's pages: one section at a time, chosen by its tab (each section holds no
// more rows than fit a phone's screen). Opening the panel shows the section seen last.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace sl {
class Image;
class Text;
}  // namespace sl

namespace sl::game {

class SettingsPanel : public Component {
  SL_OBJECT(SettingsPanel, Component)

 public:
  std::vector<ObjectRef<GameObject>> sections;  // the pages, in the order of their tabs
  std::vector<ObjectRef<Image>> tabs;           // the tabs' backgrounds
  std::vector<ObjectRef<Text>> tabLabels;       // their labels (optional)
  Color tabOnColor{0.95f, 0.76f, 0.3f, 1.0f};
  Color tabOffColor{0.16f, 0.13f, 0.11f, 0.9f};
  Color labelOnColor{0.1f, 0.07f, 0.04f, 1.0f};
  Color labelOffColor{0.94f, 0.9f, 0.82f, 1.0f};
  int section = 0;  // the section shown

  // Shows section `index` (bound to its tab); an index out of range does nothing.
  void ShowSection(int index);

  void OnEnable() override;
  void Start() override;
};

}  // namespace sl::game
