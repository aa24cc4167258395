/*
 * Replaces label texts once, at the start of the scene, pairing labels and strings by position; on
 * a device in another language the labels keep their own text.
 */
#include "game/progress/TextLangugae.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/services/Device.h"
#include "engine/ui/Text.h"

namespace sl::game {

void TextLangugae::Reflect(TypeBuilder<TextLangugae>& t) {
  t.Field("Texts", &TextLangugae::Texts);
  t.Field("StringsTurkish", &TextLangugae::StringsTurkish);
}

void TextLangugae::Start() {
  if (Device::Get().systemLanguage() != "Turkish") return;
  if (StringsTurkish.size() < Texts.size())
    Debug::LogError(gameObject()->name() + ": " + std::to_string(Texts.size()) + " labels but only " +
                    std::to_string(StringsTurkish.size()) + " Turkish strings");
  // Stops at the shorter list: with five labels and three strings the last two keep their text.
  // Surplus strings are ignored without a log.
  for (size_t i = 0; i < Texts.size() && i < StringsTurkish.size(); ++i)
    if (Text* label = Texts[i].get()) label->SetText(StringsTurkish[i]);
}

}  // namespace sl::game
