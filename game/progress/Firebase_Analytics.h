#pragma once
// The scene's analytics handle: every analytics call of the game is one select-content event
// with a content type and an item id (numbers as plain decimal text).
#include <string>

#include "engine/core/Component.h"

namespace sl::game {

class Firebase_Analytics : public Component {
  SL_OBJECT(Firebase_Analytics, Component)

 public:
  static inline Firebase_Analytics* instance = nullptr;

  // Logs the select-content event; goes straight to the service, so it works with or without
  // a scene instance.
  static void SelectContent(const std::string& ContentType, const std::string& ItemId);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace sl::game
