#pragma once
// The armoury page of the game scene, opened from the briefing: it hides the briefing while it
// is open, shows the balances at once (they roll after a purchase), and switches between the
// rifle page (preview rifle in its rifle pose, equipped rifle previewed) and the badge page
// (close-up on the badge holder). Sits on an object that stays active; the page may be hidden.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace sl {
class Image;
}

namespace sl::game {

class BadgeShop;
class GunsShop;
class LookShopModel;
class SlideNumbger;

class ArmouryPanel : public Component {
  SL_OBJECT(ArmouryPanel, Component)

 public:
  ObjectRef<GameObject> Page;        // the whole armoury page
  ObjectRef<GameObject> Briefing;    // hidden while the page is open
  ObjectRef<GameObject> RiflePage;
  ObjectRef<GameObject> BadgePage;
  std::vector<ObjectRef<GameObject>> Popups;  // the shops' success and failure panels, closed on every switch
  ObjectRef<Image> RifleTab;         // tinted while its page shows
  ObjectRef<Image> BadgeTab;
  Color TabOn = Color(0.95f, 0.76f, 0.3f, 1.0f);
  Color TabOff = Color(0.3f, 0.26f, 0.21f, 1.0f);
  ObjectRef<GunsShop> _gunShop;
  ObjectRef<BadgeShop> _badgeShop;
  ObjectRef<LookShopModel> _lookShopModel;
  ObjectRef<SlideNumbger> CashNumber;
  ObjectRef<SlideNumbger> GoldNumber;

  void Open();
  void Close();
  void ShowRifles();
  void ShowBadges();
  bool isOpen() const;
  bool showingBadges() const;
};

}  // namespace sl::game
