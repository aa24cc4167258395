#pragma once
// What the bot does at the armoury, read off the page as a person reads it: it closes a purchase
// panel, equips the best rifle it owns above the equipped one, else buys the best rifle above the
// equipped one that is for sale and that its cash covers; then, on the badge page, it equips the
// newest badge it owns, else buys the cheapest badge its gold covers; then it leaves.
#include <string>

namespace sl {
class Button;
}

namespace sl::game {

class ArmouryPanel;

class BotArmoury {
 public:
  // The next button to tap on the open page, nullptr when there is none to tap yet; `what`
  // says what the tap does ("buys Scout .308 for 1000 cash").
  static Button* Next(const ArmouryPanel& armoury, int cash, int gold, std::string& what);
};

}  // namespace sl::game
