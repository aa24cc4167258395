#pragma once
// The menu's card of the mission to play next: its loading picture, its number and its hint.
#include "engine/core/Component.h"

namespace sl {
class Image;
class Text;
}  // namespace sl

namespace sl::game {

class SpriteContainer;

class MissionPreview : public Component {
  SL_OBJECT(MissionPreview, Component)

 public:
  ObjectRef<SpriteContainer> spritePack;  // none: the loading screen's
  ObjectRef<Image> picture;
  ObjectRef<Text> title;                  // "MISSION n"
  ObjectRef<Text> hint;

  void Awake() override;
  void Start() override;
  // Shows the saved mission (0, before the first one, shows as mission 1 with picture 0).
  void Refresh();
};

}  // namespace sl::game
