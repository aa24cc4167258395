/*
 * Carries out the game's requests to the platform. Rumble and OpenURL need SDL built in and its
 * video part running; otherwise a vibration is just counted and an address just logged. Language
 * names come from the override or the environment, through one table that maps locale codes to
 * names. Frame rate, vertical sync and quitting are passed on to the Application.
 */
#include "engine/services/Device.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#ifdef SCOPELINE_HAVE_SDL2
#include <SDL.h>
#endif

namespace sl {

namespace {

constexpr int kMaxVSyncCount = 4;  // refreshes a swap may wait for

std::string Lower(std::string s) {
  // tolower needs a value in unsigned char range; a plain negative char would be undefined
  // behaviour.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct LanguageCode {
  const char* code;
  const char* name;
};

// ISO 639-1 codes to the names the game compares against.
constexpr LanguageCode kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"zh", "Chinese"},    {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
    {"en", "English"},   {"et", "Estonian"},   {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},
    {"de", "German"},    {"el", "Greek"},      {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hi", "Hindi"},
    {"hu", "Hungarian"}, {"is", "Icelandic"},  {"id", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},
    {"ko", "Korean"},    {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"nb", "Norwegian"},  {"nn", "Norwegian"},
    {"no", "Norwegian"}, {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sh", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
};

// Valid names with no code of their own in the table.
constexpr const char* kExtraNames[] = {"ChineseSimplified", "ChineseTraditional", "Unknown"};

// The canonical spelling of a language name, or empty.
std::string CanonicalName(const std::string& name) {
  // Both sides are lowered, so "TURKISH" finds "Turkish".
  std::string l = Lower(name);
  for (const auto& lc : kLanguages)
    if (Lower(lc.name) == l) return lc.name;
  for (const char* n : kExtraNames)
    if (Lower(n) == l) return n;
  return {};
}

// Keeps a refused address readable and on one line in the log.
std::string Printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s.substr(0, 256)) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  if (s.size() > 256) out += "...";
  return out;
}

}  // namespace

Device::~Device() { CloseHaptic(); }

Device& Device::Get() { return *Application::instance().GetOrCreateSubsystem<Device>(); }

void Device::OnQuit() { CloseHaptic(); }

void Device::Vibrate() {
  ++vibrations_;
  Rumble();
}

void Device::Rumble() {
#ifdef SCOPELINE_HAVE_SDL2
  // Only with a window: a headless run never starts SDL for this.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (!hapticTried_) {
    // Set before the attempt, so a device that fails to open is not tried again on each vibration.
    hapticTried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
      SDL_Haptic* h = SDL_HapticOpen(0);
      if (h && SDL_HapticRumbleInit(h) == 0) {
        haptic_ = h;
      } else if (h) {
        SDL_HapticClose(h);
      }
    }
  }
  if (haptic_) SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), 0.75f, 120);
#endif
}

void Device::CloseHaptic() {
#ifdef SCOPELINE_HAVE_SDL2
  if (haptic_) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
#endif
  // Cleared so that OnQuit and the destructor can both call this without closing twice.
  haptic_ = nullptr;
}

bool Device::IsOpenableUrl(const std::string& url) {
  if (url.size() > 2048) return false;
  if (Lower(url.substr(0, 8)) != "https://") return false;
  if (url.size() == 8 || url[8] == '/' || url[8] == '?' || url[8] == '#') return false;
  return std::none_of(url.begin(), url.end(), [](char ch) {
    auto c = static_cast<unsigned char>(ch);
    return c <= 0x20 || c == 0x7f;
  });
}

bool Device::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Debug::LogError("Device: refused to open \"" + Printable(url) + "\": only https:// addresses are opened");
    return false;
  }
  opened_.push_back(url);
  bool headless = !Application::exists() || Application::instance().headless();
#ifdef SCOPELINE_HAVE_SDL2
  if (!headless && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    if (SDL_OpenURL(url.c_str()) != 0) {
      Debug::LogError("Device: cannot open " + url + ": " + SDL_GetError());
      return false;
    }
    return true;
  }
#endif
  (void)headless;
  // With no window to open a browser from, the address is logged and counts as opened.
  Debug::Log("Device: open " + url);
  return true;
}

// Cuts the locale at its first separator and looks the front part up: "tr_TR.UTF-8" gives "tr",
// then "Turkish". With no separator, end is npos and the whole string is the code.
std::string Device::LanguageFromLocale(const std::string& locale) {
  std::string l = Lower(locale);
  if (l.empty() || l == "c" || l == "posix" || l.rfind("c.", 0) == 0) return "English";
  size_t end = l.find_first_of("_-.@");
  std::string code = l.substr(0, end);
  if (code == "zh") {
    // Four characters are enough to tell the script or region: "zh-Hant-HK" gives "hant" and is
    // Traditional, "zh_CN.UTF-8" gives "cn.u" and is Simplified.
    std::string region = end == std::string::npos ? "" : l.substr(end + 1, 4);
    if (region.rfind("tw", 0) == 0 || region.rfind("hk", 0) == 0 || region.rfind("mo", 0) == 0 ||
        region.rfind("hant", 0) == 0)
      return "ChineseTraditional";
    return "ChineseSimplified";
  }
  for (const auto& lc : kLanguages)
    if (code == lc.code) return lc.name;
  return "Unknown";
}

std::string Device::LanguageFromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // The first variable that is set and not empty decides, even if its locale maps to "Unknown".
    if (v && *v) return LanguageFromLocale(v);
  }
  return "English";
}

std::string Device::systemLanguage() const { return language_.empty() ? LanguageFromEnvironment() : language_; }

bool Device::SetLanguage(const std::string& nameOrLocale) {
  if (nameOrLocale.empty()) {
    language_.clear();
    return true;
  }
  // Names are tried first, because as a locale "Turkish" would become the code "turkish", which
  // the table lacks.
  std::string name = CanonicalName(nameOrLocale);
  if (name.empty()) name = LanguageFromLocale(nameOrLocale);
  // "Unknown" is a failed lookup unless the caller asked for it by name.
  if (name == "Unknown" && Lower(nameOrLocale) != "unknown") return false;
  language_ = name;
  return true;
}

void Device::Quit() { Application::Quit(); }

void Device::SetTargetFrameRate(int fps) {
  if (Application::exists()) Application::instance().SetTargetFrameRate(fps);
}

int Device::targetFrameRate() const {
  return Application::exists() ? Application::instance().targetFrameRate() : -1;
}

void Device::SetVSyncCount(int count) {
  // Out-of-range counts are pulled in: -1 becomes 0 and 9 becomes 4.
  if (Application::exists()) Application::instance().SetVSyncCount(std::clamp(count, 0, kMaxVSyncCount));
}

int Device::vSyncCount() const { return Application::exists() ? Application::instance().vSyncCount() : 0; }

}  // namespace sl
