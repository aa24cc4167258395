// Fuzzes the remote configuration document as a server could send it: parsed with no expected
// kinds and with the kinds of the game's tunables, then every value read as each kind. Whatever
// the input: no crash, hang or leak; a parse either fails with a reason and leaves the values
// as they were, or gives each expected key its kind. The first line is also tried as an address.
//   make fuzz FUZZ_TARGETS=remote_config FUZZ_SECONDS=60
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "engine/services/RemoteConfig.h"

namespace {

using sl::RemoteConfig;
using sl::RemoteConfigValue;
using Kind = RemoteConfigValue::Kind;
using sl::fuzz::Check;

const std::map<std::string, Kind>& Tunables() {
  static const std::map<std::string, Kind> kinds = {
      {"turkce_metin", Kind::String},      {"ads_period", Kind::Int},         {"fast_shot", Kind::Bool},
      {"gun_shot_error_rate", Kind::Double}, {"alarm_time_m2", Kind::Double}, {"dead_time_m7", Kind::Double},
      {"add_time_m6", Kind::Double},       {"add_time_m5", Kind::Double},     {"add_time_m3", Kind::Double},
  };
  return kinds;
}

void ReadEvery(const RemoteConfig::Values& values) {
  for (const auto& [key, v] : values) {
    (void)v.BooleanValue();
    (void)v.LongValue();
    double d = v.DoubleValue();
    (void)d;
    (void)v.StringValue();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  for (const auto* expected : {&Tunables(), static_cast<const std::map<std::string, Kind>*>(nullptr)}) {
    RemoteConfig::Values values = {{"kept", RemoteConfigValue::Int(7)}};
    std::string error;
    const bool ok = RemoteConfig::ParseDocument(text, expected ? *expected : std::map<std::string, Kind>{}, &values,
                                                &error);
    if (!ok) {
      Check(!error.empty());
      Check(values.size() == 1 && values.at("kept").LongValue() == 7);
      continue;
    }
    if (expected)
      for (const auto& [key, kind] : *expected)
        if (auto it = values.find(key); it != values.end()) Check(it->second.kind() == kind);
    for (const auto& [key, v] : values) Check(v.kind() != Kind::Double || std::isfinite(v.DoubleValue()));
    ReadEvery(values);
  }

  std::string why;
  const std::string address = RemoteConfig::NormalizeAddress(text.substr(0, text.find('\n')), &why);
  Check(!address.empty() || !why.empty());
  return 0;
}
