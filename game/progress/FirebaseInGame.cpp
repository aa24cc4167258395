/*
 * Forwards button clicks to Firebase_Analytics::SelectContent as pairs of content type and item
 * id.
 */
#include "game/progress/FirebaseInGame.h"

#include "engine/core/Format.h"
#include "game/progress/Firebase_Analytics.h"
#include "game/progress/PlayerData.h"

namespace sl::game {

void FirebaseInGame::Reflect(TypeBuilder<FirebaseInGame>& t) {
  t.Method("ClickWindows", &FirebaseInGame::ClickWindows);
  t.Method("CheckPurchase", &FirebaseInGame::CheckPurchase);
}

void FirebaseInGame::ClickWindows(const std::string& Name) { Firebase_Analytics::SelectContent("Windows", Name); }

// Here the name passed in is the content type, whereas ClickWindows sends its name as the item id.
void FirebaseInGame::CheckPurchase(const std::string& Purchase) {
  Firebase_Analytics::SelectContent(Purchase, "LevelCount " + Str(PlayerData::LevelCount()));
}

}  // namespace sl::game
