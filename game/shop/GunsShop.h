#pragma once
// The weapon shop: one row per rifle of the table, the statistics of the rifle the player taps,
// purchases for cash (once the player's level reaches the rifle's unlock level), equipping an
// owned rifle, and the equipped rifle applied to the player — its skin on the player's and the
// intro character's rifles, its magazine into the sniper rifle and its damage into every shot.
// Ownership and the equipped rifle live in the saved store (ShopStore); every refresh reads
// them anew.
//
// For the offers: RentList holds the rifles that were buyable but not owned at the last refresh
// (in table order; rebuilt by every refresh), and Eguipped(id) applies a rifle to the player
// without touching the store.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/shop/GunsList.h"

namespace sl {
class AudioClip;
class AudioSource;
class Text;
}  // namespace sl

namespace sl::game {

class CharacterEvent;
class GunsButton;
class SlideNumbger;
class StoreModel;

class GunsShop : public Component {
  SL_OBJECT(GunsShop, Component)

 public:
  ObjectRef<game::StoreModel> StoreModel;        // the preview rifle's skin slot
  ObjectRef<game::StoreModel> StoreModelPlayer;  // the spawned player's (set at spawn)
  ObjectRef<CharacterEvent> _CharacterEvent;     // the intro character
  ObjectRef<Text> Damage;                        // the statistics panel
  ObjectRef<Text> Magazine;
  ObjectRef<Text> FireRate;
  ObjectRef<Text> ZoomInSpeed;
  std::vector<GunsList> _GunList;                // the rifle table, in id order
  std::vector<ObjectRef<game::GunsButton>> GunsButton;  // row i shows rifle i
  std::vector<GunsList> RentList;                // buyable and not owned at the last refresh
  ObjectRef<GameObject> PurchaseFailedPanel;
  ObjectRef<GameObject> PurchaseSucces;
  ObjectRef<AudioSource> _audioSource;
  std::shared_ptr<AudioClip> ButtonSound;
  std::shared_ptr<AudioClip> SuccesSound;
  std::shared_ptr<AudioClip> FailedSound;
  std::shared_ptr<AudioClip> EquipSound;
  ObjectRef<Text> PreviewName;                   // the previewed rifle's name
  ObjectRef<Text> PurchasedName;                 // the success panel's rifle name
  ObjectRef<SlideNumbger> CashNumber;            // rolls down by the price after a purchase

  void Start() override;

  // Redraws every row and applies the equipped rifle.
  void Setup();
  // Shows rifle id in the preview: its skin and the four statistics.
  void preview(int id);
  // Applies rifle id to the player and the intro character (the store is not written).
  void Eguipped(int id);
  // Puts the equipped rifle's skin on the intro character's rifle.
  void ChracterWeapon();

  // The row actions.
  void Tap(int id);
  void Buy(int id);
  void Eguip(int id);

  // The table entry, or nullptr.
  const GunsList* Rifle(int id) const;
  // The saved equipped rifle; rifle 0 (with one warning) when the saved id is not in the table.
  int EquippedId();

 private:
  void SkinCharacterRifle(const GunsList& r);
  void Play(const std::shared_ptr<AudioClip>& clip);
  void WarnOnce(bool& flag, const std::string& line);

  bool warnedEquipped_ = false;
  bool warnedRows_ = false;
  bool warnedPreview_ = false;
  bool warnedPlayer_ = false;
};

}  // namespace sl::game
