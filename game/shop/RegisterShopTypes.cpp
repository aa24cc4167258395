/*
 * Makes the shop's types known to the content system in a single pass. The two list record types
 * go first, through registration functions of their own, and the component classes follow through
 * one shared template call. ShopLinks and ShopStore have no entry because they hold static
 * functions and are not components.
 */
#include "game/shop/RegisterShopTypes.h"

#include "engine/content/ContentFieldKinds.h"
#include "engine/core/Reflection.h"
#include "game/shop/ArmouryPanel.h"
#include "game/shop/BadgeButton.h"
#include "game/shop/BadgeList.h"
#include "game/shop/BadgeShop.h"
#include "game/shop/GunsButton.h"
#include "game/shop/GunsList.h"
#include "game/shop/GunsShop.h"
#include "game/shop/LookShopModel.h"
#include "game/shop/PopOffer.h"
#include "game/shop/PurchasePanel.h"
#include "game/shop/ReplaceMaterial.h"
#include "game/shop/RewardedAds.h"
#include "game/shop/ShopPreviewView.h"
#include "game/shop/ShopSetup.h"
#include "game/shop/SkyBoxRotation.h"
#include "game/shop/SlideNumbger.h"
#include "game/shop/StoreBadge.h"
#include "game/shop/StoreModel.h"
#include "game/shop/StoreSetupEditorMode.h"

namespace sl::game {

void RegisterShopTypes() {
  // GunsList is the record type of the weapon shop's table, a plain element rather than a
  // component, so it does not go through RegisterObjectType like the classes below.
  RegisterGunsList();
  RegisterBadgeList();
  ContentFieldKinds::RegisterObjectType<StoreModel>();
  ContentFieldKinds::RegisterObjectType<StoreBadge>();
  ContentFieldKinds::RegisterObjectType<GunsButton>();
  ContentFieldKinds::RegisterObjectType<GunsShop>();
  ContentFieldKinds::RegisterObjectType<BadgeButton>();
  ContentFieldKinds::RegisterObjectType<BadgeShop>();
  ContentFieldKinds::RegisterObjectType<LookShopModel>();
  ContentFieldKinds::RegisterObjectType<SlideNumbger>();
  ContentFieldKinds::RegisterObjectType<SkyBoxRotation>();
  ContentFieldKinds::RegisterObjectType<ReplaceMaterial>();
  // ShopSetup and the StoreSetupEditorMode below are authoring tools, yet they are registered
  // unconditionally with the rest.
  ContentFieldKinds::RegisterObjectType<ShopSetup>();
  ContentFieldKinds::RegisterObjectType<StoreSetupEditorMode>();
  ContentFieldKinds::RegisterObjectType<ArmouryPanel>();
  ContentFieldKinds::RegisterObjectType<ShopPreviewView>();
  ContentFieldKinds::RegisterObjectType<PopOffer>();
  ContentFieldKinds::RegisterObjectType<RewardedAds>();
  ContentFieldKinds::RegisterObjectType<PurchasePanel>();
}

}  // namespace sl::game
