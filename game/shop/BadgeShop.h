#pragma once
// The badge shop: one row per badge of the table, purchases for gold, equipping an owned badge
// and the equipped badge shown on the player's rifle. Previewing a badge shows it on the shop's
// preview rifle only; the player's rifle changes only by equipping. Ownership and the equipped
// badge live in the saved store (ShopStore).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/shop/BadgeList.h"

namespace sl {
class AudioClip;
class AudioSource;
class Image;
class Text;
}  // namespace sl

namespace sl::game {

class BadgeButton;
class SlideNumbger;
class StoreBadge;

class BadgeShop : public Component {
  SL_OBJECT(BadgeShop, Component)

 public:
  ObjectRef<StoreBadge> _StoreBadge;                    // the preview rifle's holder
  ObjectRef<StoreBadge> _StoreBadgePlayer;              // the spawned player's (set at spawn)
  ObjectRef<Image> MainIcon;                            // kept for scene wiring
  std::vector<BadgeList> _BadgeList;                    // the badge table, in id order
  std::vector<ObjectRef<BadgeButton>> _BadgeButton;     // row i shows badge i
  ObjectRef<GameObject> PurchaseFailedPanel;
  ObjectRef<GameObject> PurchaseSucces;
  ObjectRef<AudioSource> _audioSource;
  std::shared_ptr<AudioClip> ButtonSound;
  std::shared_ptr<AudioClip> SuccesSound;
  std::shared_ptr<AudioClip> FailedSound;
  std::shared_ptr<AudioClip> EquipSound;
  bool CheckBuy = false;                                // kept for scene wiring
  ObjectRef<Text> PreviewName;                          // the previewed badge's name
  ObjectRef<Text> PurchasedName;                        // the success panel's badge name
  ObjectRef<SlideNumbger> GoldNumber;                   // rolls down by the price after a purchase

  // Redraws every row and shows the equipped badge on both rifles.
  void Setup();
  // Shows badge id on the preview rifle alone.
  void preview(int id);
  // Shows badge id, and no other, on the player's rifle.
  void Eguipped(int id);

  // The row actions.
  void Tap(int id);
  void Buy(int id);
  void Eguip(int id);

  // The table entry, or nullptr.
  const BadgeList* Badge(int id) const;
  // The equipped badge, or -1 for none; a saved id below ShopStore::kNoBadge that is not in the
  // table counts as none, with one warning.
  int EquippedId();

 private:
  void CheckHolder(const StoreBadge* holder, bool& warned, const char* which);
  void Play(const std::shared_ptr<AudioClip>& clip);
  void WarnOnce(bool& flag, const std::string& line);

  bool warnedEquipped_ = false;
  bool warnedRows_ = false;
  bool warnedPreview_ = false;
  bool warnedPlayer_ = false;
};

}  // namespace sl::game
