#include "game/scenes/MissionPreview.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/GameManager.h"
#include "game/scenes/LoadingScreen.h"
#include "game/scenes/SpriteContainer.h"

namespace sl::game {

void MissionPreview::Reflect(TypeBuilder<MissionPreview>& t) {
  t.Field("spritePack", &MissionPreview::spritePack);
  t.Field("picture", &MissionPreview::picture);
  t.Field("title", &MissionPreview::title);
  t.Field("hint", &MissionPreview::hint);
  t.Method("Refresh", &MissionPreview::Refresh);
}

// Filled as the menu loads, so its first frame already shows the mission; again before the
// first frame, once every object of the menu is there.
void MissionPreview::Awake() { Refresh(); }
void MissionPreview::Start() { Refresh(); }

void MissionPreview::Refresh() {
  int mission = GameManager::MissionCount();
  if (Text* t = title.get()) t->SetText("MISSION " + std::to_string(std::max(1, mission)));
  SpriteContainer* pack = spritePack.get();
  if (!pack && LoadingScreen::Instance) pack = LoadingScreen::Instance->spritePack.get();
  const LoadingUI* entry = pack ? pack->Entry(mission) : nullptr;
  if (!entry) return;
  if (Image* p = picture.get()) p->sprite = entry->Sprite;
  if (Text* h = hint.get()) h->SetText(entry->IdleTextString);
}

}  // namespace sl::game
