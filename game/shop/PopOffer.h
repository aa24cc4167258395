#pragma once
// The rifle rental offered at level starts. Its start step counts the level starts and, every
// `PopPeriodStatic` + 1 of them while no rental runs, shows the rental panel (when a rewarded ad
// is available and the offer was not taken since the program started); it counts a running
// rental down and ends it; and it picks one random rifle of the weapon shop's RentList for the
// panel. It must start after the shop's first refresh of the scene (it sits on the briefing).
//
// A rental (CompleteAds, after a "Guns" reward) equips the picked rifle without buying it and
// lasts kRentalStarts level starts, counting the one it starts in; then the rifle equipped before
// comes back (FinisAds), unless the player has equipped a rifle of their own meanwhile.
//
// Saved keys: "PopRentPeriod" (level starts since the panel was last due), "CheckRentAds" (1
// while a rental runs), "CheckRentDynamicAds" (level starts counted in the running rental),
// "DefaultWeaponAds" (the rifle to give back), "RentGift" (1: taken; the start-up fetch clears it).
#include "engine/core/Component.h"

namespace sl {
class Image;
class Text;
}  // namespace sl

namespace sl::game {

class GunsShop;

class PopOffer : public Component {
  SL_OBJECT(PopOffer, Component)

 public:
  static constexpr int kRentalStarts = 6;  // level starts a rental lasts, its own included

  ObjectRef<GunsShop> _gunShop;      // the scene's weapon shop
  int SelectGunID = 0;               // the rifle on offer
  ObjectRef<Image> Icon;             // the offer's picture
  ObjectRef<Text> Damage;            // the offered rifle's statistics
  ObjectRef<Text> Magazine;
  ObjectRef<Text> FireRate;
  ObjectRef<Text> ZoomInSpeed;
  ObjectRef<GameObject> RentPanel;   // the rental panel
  int PopPeriodStatic = 10;          // level starts between two offers, less one [Limit: >= 0]
  ObjectRef<Text> GunName;           // the offered rifle's name

  void Start() override;

  // Starts the rental of SelectGunID; nothing when nothing was picked or a rental runs.
  void CompleteAds();
  // Ends the rental: the rifle equipped before it comes back.
  void FinisAds();

  // A rifle was picked for the panel at this level start.
  bool picked() const { return picked_; }

  static int PopPeriod();
  static void SetPopPeriod(int starts);
  static int CheckRent();
  static void SetCheckRent(int running);
  static int CheckRentDynamic();
  static void SetCheckRentDynamic(int starts);
  static int DefaultWeapon();
  static void SetDefaultWeapon(int id);
  static int RentGift();
  static void SetRentGift(int taken);

 private:
  // Counts this level start; true when the panel is due now.
  bool Period();
  // Counts a running rental down and ends it after its last start.
  void Countdown();
  // Picks the rifle on offer and fills the panel; false when the shop has none to rent.
  bool Pick();
  // Redraws the shop's rows and applies the equipped rifle to the player.
  void ApplyEquipped();

  bool picked_ = false;
};

}  // namespace sl::game
