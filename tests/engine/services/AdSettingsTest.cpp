/*
 * Parses ad settings from JSON text and from the bundled file, and checks both the values and the
 * error texts. Parse works on a caller's AdSettings that already holds values, so a key missing
 * from the text keeps what was there. A failed parse names the setting by its dotted path, which
 * the table of bad inputs matches by substring.
 */
#include "engine/services/AdSettings.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

TEST(AdSettingsTest, ReadsEveryFieldAndKeepsTheRest) {
  AdSettings s;
  std::string error;
  ASSERT_TRUE(AdSettings::Parse(R"({"primary": {"fillRate": 0.25, "loadLatencySeconds": 2, "watchedToEnd": false,
                                                 "rewardedUnitId": "r-1"},
                                     "fallback": {"gameId": "g-9", "showSeconds": 3.5, "testMode": false}})",
                                &s, &error))
      << error;
  EXPECT_FLOAT_EQ(s.primary.fillRate, 0.25f);
  EXPECT_FLOAT_EQ(s.primary.loadLatencySeconds, 2.0f);
  EXPECT_FALSE(s.primary.watchedToEnd);
  EXPECT_EQ(s.primary.rewardedUnitId, "r-1");
  // Not in the text, so it must equal the value in a freshly built AdSettings; comparing with that
  // object keeps the check right if the default changes.
  EXPECT_EQ(s.primary.interstitialUnitId, AdSettings().primary.interstitialUnitId);
  EXPECT_EQ(s.fallback.gameId, "g-9");
  EXPECT_FLOAT_EQ(s.fallback.showSeconds, 3.5f);
  EXPECT_FALSE(s.fallback.testMode);
  EXPECT_EQ(s.fallback.rewardedPlacementId, "rewardedVideo");
}

TEST(AdSettingsTest, BadSettingsNameTheKeyAndChangeNothing) {
  struct Case {
    const char* text;
    const char* errorPart;
  };
  // "fillrate" differs from "fillRate" only in case, so key names are case-sensitive. 1e400 does
  // not fit a double and fails as a number, while 1e300 does fit and is refused by the range of
  // the field.
  const Case cases[] = {
      {R"({"primary": {"fillRate": 1.5}})", "primary.fillRate: out of range"},
      {R"({"primary": {"fillRate": -0.1}})", "primary.fillRate: out of range"},
      {R"({"fallback": {"showSeconds": 0}})", "fallback.showSeconds: out of range"},
      {R"({"fallback": {"retrySeconds": -1}})", "fallback.retrySeconds"},
      {R"({"primary": {"fillRate": "high"}})", "primary.fillRate: expected a number"},
      {R"({"primary": {"watchedToEnd": 1}})", "primary.watchedToEnd: expected true or false"},
      {R"({"fallback": {"gameId": ""}})", "fallback.gameId: must not be empty"},
      {R"({"primary": {"fillrate": 0.5}})", "primary.fillrate: unknown setting"},
      {R"({"tertiary": {}})", "tertiary: unknown setting"},
      {R"({"primary": [1]})", "primary: expected an object"},
      {R"({"primary": {"fillRate": 0.5},)", "malformed JSON"},
      {"[]", "not a JSON object"},
      {R"({"primary": {"rewardAmount": 1e400}})", "a number beyond the range of a double"},
      {R"({"primary": {"rewardAmount": 1e300}})", "primary.rewardAmount: out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AdSettings s;
    // 0.75 is not a fillRate used in the table, so a value stored before the error was found would
    // show in the last check.
    s.primary.fillRate = 0.75f;
    std::string error;
    EXPECT_FALSE(AdSettings::Parse(c.text, &s, &error));
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    EXPECT_FLOAT_EQ(s.primary.fillRate, 0.75f);
  }
}

TEST(AdSettingsTest, BundledSettingsLoad) {
  AdSettings s;
  std::string error;
  ASSERT_TRUE(AdSettings::Load(std::string(SCOPELINE_CONTENT_DIR) + "/ads.json", &s, &error)) << error;
  EXPECT_EQ(s.fallback.rewardedPlacementId, "rewardedVideo");
  EXPECT_FALSE(AdSettings::Load(std::string(SCOPELINE_CONTENT_DIR) + "/no-such-ads.json", &s, &error));
  EXPECT_NE(error.find("no-such-ads.json"), std::string::npos);
}

}  // namespace
}  // namespace sl
