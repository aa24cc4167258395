#pragma once
// One row of the badge shop: the badge's icon, name and price, and the buttons the refresh shows
// or hides. Before its first frame the row wires its buttons: a tap on the row previews the
// badge, Buy buys it, Eguip equips it; Eguipped does nothing.
#include "engine/core/Component.h"

namespace sl {
class Button;
class Image;
class Text;
}  // namespace sl

namespace sl::game {

class BadgeShop;

class BadgeButton : public Component {
  SL_OBJECT(BadgeButton, Component)

 public:
  int ID = 0;                        // the badge this row shows (filled by each refresh)
  ObjectRef<Image> MainIcon;
  ObjectRef<GameObject> PricePanel;  // shown while the badge can be bought
  ObjectRef<Text> PriceText;
  ObjectRef<Text> Name;
  ObjectRef<Button> ListButton;      // the row itself
  ObjectRef<Button> Buy;
  ObjectRef<Button> Eguip;
  ObjectRef<Button> Eguipped;        // the mark of the equipped badge
  ObjectRef<BadgeShop> _BadgeShop;   // the owning shop (filled by each refresh)

  void Start() override;

  void ListButtonFunction();
  void BuyFunction();
  void EguipFunction();
  void EguippedFunction();
};

}  // namespace sl::game
