#pragma once
// The device the game runs on: vibration (counted; a haptic rumble where SDL has a device),
// opening an address (https:// only), the system language, quit, the target frame rate and
// vertical sync. One per Application.
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"

namespace sl {

class Device : public Subsystem {
 public:
  Device() = default;
  ~Device() override;

  // The running Application's device (created on first use).
  static Device& Get();

  // One short default vibration.
  void Vibrate();
  int vibrationCount() const { return vibrations_; }

  // Opens an https:// address in the browser (recorded only in headless runs). Anything else is
  // refused with an error line naming the address; returns whether it was opened.
  bool OpenURL(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return opened_; }
  // True for an https:// address with a host and no spaces or control characters.
  static bool IsOpenableUrl(const std::string& url);

  // The app's store page, opened by the rate prompt.
  const std::string& storePageUrl() const { return storePageUrl_; }
  void SetStorePageUrl(const std::string& url) { storePageUrl_ = url; }

  // The language the device reports by name, as the game compares it: "English", "Turkish",
  // "German", ... or "Unknown". Taken from the override, else LC_ALL, LC_MESSAGES, LANG
  // (unset, "C" and "POSIX" read "English").
  std::string systemLanguage() const;
  // Sets the override from a name ("Turkish") or a locale ("tr", "tr_TR.UTF-8"); empty clears
  // it. False (and no change) when it names no known language.
  bool SetLanguage(const std::string& nameOrLocale);
  // The language of a locale such as "tr_TR.UTF-8"; "Unknown" when unmapped.
  static std::string LanguageFromLocale(const std::string& locale);
  static std::string LanguageFromEnvironment();

  // Asks the frame loop to stop after this frame.
  void Quit();
  // Frames per second the window paces to (< 0: as fast as it can).
  void SetTargetFrameRate(int fps);
  int targetFrameRate() const;
  // Vertical sync of the window's swaps: 0 off, 1 every refresh, 2 every second one. [Limit: 0..4]
  void SetVSyncCount(int count);
  int vSyncCount() const;

  void OnQuit() override;

 private:
  void Rumble();
  void CloseHaptic();

  int vibrations_ = 0;
  std::vector<std::string> opened_;
  std::string storePageUrl_ = "https://play.google.com/store/apps/details?id=com.scopeline.sniper";
  std::string language_;
  void* haptic_ = nullptr;
  bool hapticTried_ = false;
};

}  // namespace sl
