/*
 * Passes select-content events on to AnalyticsSystem and keeps the last awakened component in
 * instance.
 */
#include "game/progress/Firebase_Analytics.h"

#include "engine/services/AnalyticsSystem.h"

namespace sl::game {

void Firebase_Analytics::Reflect(TypeBuilder<Firebase_Analytics>&) {}

void Firebase_Analytics::SelectContent(const std::string& ContentType, const std::string& ItemId) {
  AnalyticsSystem::Get().LogSelectContent(ContentType, ItemId);
}

void Firebase_Analytics::Awake() { instance = this; }

void Firebase_Analytics::OnDestroy() {
  // Leaves the pointer alone when a newer component has already taken it over.
  if (instance == this) instance = nullptr;
}

}  // namespace sl::game
