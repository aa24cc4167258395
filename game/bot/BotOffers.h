#pragma once
// What the bot does with the offers, as a person would: it claims the first-start reward and a
// cash gift on its pop-up, watches an ad for the cash gift when the briefing offers one, rents
// the rifle on offer when it hits harder than its own (once; an ad it did not finish leaves the
// panel, which it then closes) and closes the rental panel otherwise. No panel is left open.
#include <string>

namespace sl {
class Button;
}

namespace sl::game {

class BotOffers {
 public:
  // The button that answers the offer panel on the screen, nullptr when none is up. `rentTried`:
  // it has already watched (or skipped) an ad for this rental. `what` says what the tap does.
  static Button* Answer(bool rentTried, std::string& what);
  // The briefing's gift button while it is offered, nullptr otherwise.
  static Button* Gift();
};

}  // namespace sl::game
