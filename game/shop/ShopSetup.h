#pragma once
// An authoring tool that fills the weapon shop's table from running values: set Change and, at
// the next frame, every record takes the running price, damage, magazine, fire rate and zoom-in
// speed (unlock level = id - 3), the values step up after each record (price +6250, damage +2,
// magazine +1 up to 12, fire rate +4..7, zoom-in speed +6..9) and are left where the loop ended,
// so a second run continues the progression. Clear zeroes the table and resets the running
// values. With neither flag set it does nothing.
#include "engine/core/Component.h"

namespace sl::game {

class GunsShop;

class ShopSetup : public Component {
  SL_OBJECT(ShopSetup, Component)

 public:
  static constexpr int kPrice = 16300;
  static constexpr int kDamage = 40;
  static constexpr int kMagazine = 6;
  static constexpr int kFireRate = 450;
  static constexpr int kZoomInSpeed = 480;
  static constexpr int kLevel = 1;

  bool Change = false;          // fill the table at the next frame
  bool Clear = false;           // zero the table at the next frame
  ObjectRef<GunsShop> _gunShop;
  int Price = kPrice;           // the running values
  int Damage = kDamage;
  int Magazine = kMagazine;
  int FireRate = kFireRate;
  int ZoomInSpeed = kZoomInSpeed;
  int Level = kLevel;

  void Update() override;

 private:
  void Fill(GunsShop& shop);
  void Zero(GunsShop& shop);
};

}  // namespace sl::game
