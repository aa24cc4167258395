#pragma once
// Analytics operations for the scenes' controls (bound to buttons; no caller in code).
#include <string>

#include "engine/core/Component.h"

namespace sl::game {

class FirebaseInGame : public Component {
  SL_OBJECT(FirebaseInGame, Component)

 public:
  // Select-content "Windows" / the window's name.
  void ClickWindows(const std::string& Name);
  // Select-content of the purchase / "LevelCount " and the saved points per level.
  void CheckPurchase(const std::string& Purchase);
};

}  // namespace sl::game
