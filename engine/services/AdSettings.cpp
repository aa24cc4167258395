/*
 * Reads the ad settings from JSON text and checks them strictly. Load reads the file and hands its
 * text to Parse, which refuses unknown top-level keys and then runs a Reader over each network's
 * object. The Reader fills a working copy, and the caller's settings are replaced only once both
 * objects have passed. A failure puts one message in error and returns false up the chain.
 */
#include "engine/services/AdSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sl {

using json = nlohmann::json;

namespace {

// Typed access to one JSON object. Each getter returns true and leaves v alone when the key is
// missing, so defaults survive; false means that error has been set. It holds a reference, so the
// document must outlive it.
struct Reader {
  const json& obj;
  std::string where;
  std::string* error;

  bool Fail(const std::string& key, const std::string& why) {
    *error = where + "." + key + ": " + why;
    return false;
  }
  bool Text(const std::string& key, std::string* v) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_string()) return Fail(key, "expected a string");
    *v = it->get<std::string>();
    if (v->empty()) return Fail(key, "must not be empty");
    return true;
  }
  bool Flag(const std::string& key, bool* v) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return Fail(key, "expected true or false");
    *v = it->get<bool>();
    return true;
  }
  bool Number(const std::string& key, double lo, double hi, bool loOpen, double* v) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number()) return Fail(key, "expected a number");
    double d = it->get<double>();
    // loOpen shuts out the lower bound itself: fillRate 0 passes, but showSeconds 0 is refused.
    if (!(d >= lo && d <= hi) || (loOpen && d == lo)) return Fail(key, "out of range");
    *v = d;
    return true;
  }
  bool Float(const std::string& key, double lo, double hi, bool loOpen, float* v) {
    // Seeded with the current value, so a missing key writes the same number back.
    double d = *v;
    if (!Number(key, lo, hi, loOpen, &d)) return false;
    *v = static_cast<float>(d);
    return true;
  }
  bool OnlyKeys(std::initializer_list<const char*> keys) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool known = false;
      for (const char* k : keys) known = known || it.key() == k;
      if (!known) return Fail(it.key(), "unknown setting");
    }
    return true;
  }
};

constexpr double kLong = 3600.0;

}  // namespace

bool AdSettings::Parse(const std::string& text, AdSettings* out, std::string* error) {
  json doc;
  // out_of_range derives from json::exception, so its handler has to come first to give the
  // clearer message.
  try {
    doc = json::parse(text);
  } catch (const json::out_of_range& e) {
    *error = std::string("a number beyond the range of a double: ") + e.what();
    return false;
  } catch (const json::exception& e) {
    *error = std::string("malformed JSON: ") + e.what();
    return false;
  }
  if (!doc.is_object()) {
    *error = "the settings are not a JSON object";
    return false;
  }
  // Starts from what out already holds, not from fresh defaults, so parsing twice layers the
  // second text over the first.
  AdSettings s = *out;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "primary" && it.key() != "fallback") {
      *error = it.key() + ": unknown setting";
      return false;
    }
    if (!it->is_object()) {
      *error = it.key() + ": expected an object";
      return false;
    }
  }
  if (auto it = doc.find("primary"); it != doc.end()) {
    Reader r{*it, "primary", error};
    Primary& p = s.primary;
    // The || chain stops at the first failure, so error names the first bad setting and no later
    // check overwrites it. A new field needs its name in OnlyKeys as well as a getter call.
    if (!r.OnlyKeys({"interstitialUnitId", "rewardedUnitId", "fillRate", "loadLatencySeconds", "showSeconds",
                     "watchedToEnd", "rewardType", "rewardAmount"}) ||
        !r.Text("interstitialUnitId", &p.interstitialUnitId) || !r.Text("rewardedUnitId", &p.rewardedUnitId) ||
        !r.Float("fillRate", 0.0, 1.0, false, &p.fillRate) ||
        !r.Float("loadLatencySeconds", 0.0, kLong, false, &p.loadLatencySeconds) ||
        !r.Float("showSeconds", 0.0, kLong, true, &p.showSeconds) || !r.Flag("watchedToEnd", &p.watchedToEnd) ||
        !r.Text("rewardType", &p.rewardType) || !r.Number("rewardAmount", 0.0, 1e9, false, &p.rewardAmount))
      return false;
  }
  if (auto it = doc.find("fallback"); it != doc.end()) {
    Reader r{*it, "fallback", error};
    Fallback& f = s.fallback;
    if (!r.OnlyKeys({"gameId", "defaultPlacementId", "rewardedPlacementId", "testMode", "fillRate",
                     "loadLatencySeconds", "retrySeconds", "showSeconds", "watchedToEnd"}) ||
        !r.Text("gameId", &f.gameId) || !r.Text("defaultPlacementId", &f.defaultPlacementId) ||
        !r.Text("rewardedPlacementId", &f.rewardedPlacementId) || !r.Flag("testMode", &f.testMode) ||
        !r.Float("fillRate", 0.0, 1.0, false, &f.fillRate) ||
        !r.Float("loadLatencySeconds", 0.0, kLong, false, &f.loadLatencySeconds) ||
        !r.Float("retrySeconds", 0.0, kLong, true, &f.retrySeconds) ||
        !r.Float("showSeconds", 0.0, kLong, true, &f.showSeconds) || !r.Flag("watchedToEnd", &f.watchedToEnd))
      return false;
  }
  *out = s;
  return true;
}

bool AdSettings::Load(const std::string& path, AdSettings* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // Parse's message gets the path in front, such as "ads.json: primary.fillRate: out of range".
  if (!Parse(ss.str(), out, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

}  // namespace sl
