// Fuzzes the ad network settings file. Whatever the input: no crash, hang or leak; a bad file
// fails with a reason and changes nothing, and a good one leaves every value within its limits.
//   make fuzz FUZZ_TARGETS=ad_settings FUZZ_SECONDS=60
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/services/AdSettings.h"

using sl::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  sl::AdSettings s;
  s.primary.fillRate = 0.5f;
  s.fallback.gameId = "kept";
  std::string error;
  if (!sl::AdSettings::Parse(text, &s, &error)) {
    Check(!error.empty());
    Check(s.primary.fillRate == 0.5f && s.fallback.gameId == "kept");
    return 0;
  }
  const auto& p = s.primary;
  const auto& f = s.fallback;
  Check(p.fillRate >= 0.0f && p.fillRate <= 1.0f && f.fillRate >= 0.0f && f.fillRate <= 1.0f);
  Check(p.loadLatencySeconds >= 0.0f && f.loadLatencySeconds >= 0.0f);
  Check(p.showSeconds > 0.0f && f.showSeconds > 0.0f && f.retrySeconds > 0.0f);
  Check(p.rewardAmount >= 0.0);
  Check(!p.interstitialUnitId.empty() && !p.rewardedUnitId.empty() && !p.rewardType.empty());
  Check(!f.gameId.empty() && !f.defaultPlacementId.empty() && !f.rewardedPlacementId.empty());
  return 0;
}
