/*
 * Checks which addresses the Device service opens, how it names the system language, and how quit,
 * frame rate and vibration requests arrive. Two tests use the shared Device::Get() with an
 * Application alive; the language tests need only the static locale mapping or a local Device. The
 * environment test changes variables of the whole process and puts them back at its end.
 */
#include "engine/services/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace sl {
namespace {

TEST(DeviceTest, OnlyHttpsAddressesOpen) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://play.google.com/store/apps/details?id=x", true},
      {"HTTPS://example.com", true},
      {"http://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/a", false},
      {"https://", false},
      {"https:///path", false},
      {"https://exa mple.com", false},
      {"https://example.com/\n--flag", false},
      {"example.com", false},
      {"", false},
  };
  Application app;
  Device& device = Device::Get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    LogCapture log;
    EXPECT_EQ(device.OpenURL(c.url), c.opens);
    if (!c.opens) {
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0].type, LogType::Error);
      std::string shown = c.url;
      // The log shows a line break as '?', so an address cannot split a log line; the expected
      // text gets the same replacement.
      for (char& ch : shown)
        if (ch == '\n') ch = '?';
      EXPECT_NE(log.lines()[0].text.find("\"" + shown + "\""), std::string::npos) << log.lines()[0].text;
    }
  }
  // Only the two https rows that opened are recorded, not the refused ones.
  EXPECT_EQ(device.openedUrls().size(), 2u);
}

TEST(DeviceTest, LanguageFromLocale) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // Encoding and modifier after '.' or '@' do not matter, and '_' and '-' both separate the
  // region. For Chinese the region decides: CN gives simplified, TW traditional. A language
  // without a name here, such as az, gives "Unknown" rather than English.
  const Case cases[] = {
      {"tr_TR.UTF-8", "Turkish"}, {"tr", "Turkish"},          {"en_US.UTF-8", "English"},
      {"C", "English"},           {"C.UTF-8", "English"},      {"POSIX", "English"},
      {"de_DE@euro", "German"},   {"pt-BR", "Portuguese"},    {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_TW", "ChineseTraditional"}, {"nb_NO", "Norwegian"}, {"az_AZ", "Unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST(DeviceTest, OverrideBeforeEnvironment) {
  struct Env {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  };
  // Each row removes the strongest variable still set, which shows the order LC_ALL, LC_MESSAGES,
  // LANG, with English when none is left.
  const Env cases[] = {
      {"tr_TR.UTF-8", "de_DE", "fr_FR", "Turkish"},
      {nullptr, "de_DE", "fr_FR", "German"},
      {nullptr, nullptr, "fr_FR", "French"},
      {nullptr, nullptr, nullptr, "English"},
  };
  const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(vars[i]);
    // An unset variable is kept apart from an empty one so that it can be unset again. The text is
    // copied because a later setenv may invalidate the pointer.
    had[i] = v != nullptr;
    if (v) saved[i] = v;
  }
  Device device;
  for (const Env& e : cases) {
    const char* values[] = {e.lcAll, e.lcMessages, e.lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i]) {
        setenv(vars[i], values[i], 1);
      } else {
        unsetenv(vars[i]);
      }
    }
    // One Device serves all rows, so the language must follow the environment as long as no
    // override is set.
    EXPECT_EQ(device.systemLanguage(), e.expected);
  }
  EXPECT_TRUE(device.SetLanguage("turkish"));
  EXPECT_EQ(device.systemLanguage(), "Turkish");
  EXPECT_TRUE(device.SetLanguage("de_AT"));
  EXPECT_EQ(device.systemLanguage(), "German");
  // A refused name leaves the earlier override in place.
  EXPECT_FALSE(device.SetLanguage("Klingon"));
  EXPECT_EQ(device.systemLanguage(), "German");
  // An empty name lifts the override. The last row left all three variables unset, so the answer
  // is English again.
  EXPECT_TRUE(device.SetLanguage(""));
  EXPECT_EQ(device.systemLanguage(), "English");
  for (int i = 0; i < 3; ++i) {
    if (had[i]) {
      setenv(vars[i], saved[i].c_str(), 1);
    } else {
      unsetenv(vars[i]);
    }
  }
}

TEST(DeviceTest, QuitAndFrameRateReachTheLoop) {
  Application app;
  Device& device = Device::Get();
  device.SetTargetFrameRate(60);
  EXPECT_EQ(app.targetFrameRate(), 60);
  device.Vibrate();
  device.Vibrate();
  EXPECT_EQ(device.vibrationCount(), 2);
  // Asked for before Run starts, so Run must honour an earlier request and return instead of
  // looping on.
  device.Quit();
  EXPECT_EQ(app.Run(), 0);
}

}  // namespace
}  // namespace sl
