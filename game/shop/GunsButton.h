#pragma once
// One row of the weapon shop: the rifle's icon, name and price, the lock with its level, and the
// buttons the refresh shows or hides. Before its first frame the row wires its buttons: a tap on
// the row previews the rifle, Buy buys it, Eguip equips it; Rent and Eguipped do nothing.
#include "engine/core/Component.h"

namespace sl {
class Button;
class Image;
class Text;
}  // namespace sl

namespace sl::game {

class GunsShop;

class GunsButton : public Component {
  SL_OBJECT(GunsButton, Component)

 public:
  int ID = 0;                        // the rifle this row shows (filled by each refresh)
  ObjectRef<Image> MainIcon;
  ObjectRef<GameObject> PricePanel;  // shown while the rifle can be bought
  ObjectRef<GameObject> RentPanel;
  ObjectRef<GameObject> UnlockIcon;  // the lock
  ObjectRef<Text> UnlockText;        // "Level N"
  ObjectRef<Text> PriceText;
  ObjectRef<Text> Name;
  ObjectRef<Button> ListButton;      // the row itself
  ObjectRef<Button> Buy;
  ObjectRef<Button> Eguip;
  ObjectRef<Button> Rent;
  ObjectRef<Button> Eguipped;        // the mark of the equipped rifle
  ObjectRef<GunsShop> _gunShop;      // the owning shop (filled by each refresh)

  void Start() override;

  void ListButtonFunction();
  void BuyFunction();
  void EguipFunction();
  void RentFunction();
  void EguippedFunction();
};

}  // namespace sl::game
