#pragma once
// How the two local ad networks behave, read from a JSON file (--ads FILE): per network the fill
// rate, the load latency, the length of a show and whether a show is watched to the end, and the
// unit, game and placement ids (the vendors' public test ids by default).
#include <string>

namespace sl {

struct AdSettings {
  struct Primary {
    std::string interstitialUnitId = "ca-app-pub-3940256099942544/1033173712";
    std::string rewardedUnitId = "ca-app-pub-3940256099942544/5224354917";
    float fillRate = 1.0f;            // chance that a load fills [Limit: 0..1]
    float loadLatencySeconds = 1.0f;  // from Load to loaded or failed [Limit: >= 0] [Units: s]
    float showSeconds = 5.0f;         // length of a show [Limit: > 0] [Units: s]
    bool watchedToEnd = true;         // false: the viewer closes a show halfway (no reward)
    std::string rewardType = "coins";
    double rewardAmount = 10.0;
  };
  struct Fallback {
    std::string gameId = "1486550";
    std::string defaultPlacementId = "video";
    std::string rewardedPlacementId = "rewardedVideo";
    bool testMode = true;
    float fillRate = 1.0f;             // [Limit: 0..1]
    float loadLatencySeconds = 1.0f;   // [Limit: >= 0] [Units: s]
    float retrySeconds = 30.0f;        // wait before loading again after no fill [Limit: > 0] [Units: s]
    float showSeconds = 5.0f;          // [Limit: > 0] [Units: s]
    bool watchedToEnd = true;          // false: the viewer skips halfway
  };
  Primary primary;
  Fallback fallback;

  // Reads {"primary": {...}, "fallback": {...}} with the field names above; missing fields keep
  // their defaults. An unknown key, a wrong type or a value out of range is an error naming it,
  // and out is left as it was.
  static bool Parse(const std::string& text, AdSettings* out, std::string* error);
  static bool Load(const std::string& path, AdSettings* out, std::string* error);
};

}  // namespace sl
