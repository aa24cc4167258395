#pragma once
// The records the primary ad network takes and gives: the global request configuration, an ad
// request, an error, a reward and the initialisation status.
#include <map>
#include <string>
#include <vector>

namespace sl {

enum class TagForChildDirectedTreatment { Unspecified, True, False };

// Applies to every request of the run.
struct RequestConfiguration {
  TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
  std::vector<std::string> testDeviceIds;  // devices that get test ads ("SIMULATOR": every simulator)
};

// What one load asks for; a default-constructed request is the empty request.
struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
};

struct AdError {
  static constexpr int kInternal = 0;
  static constexpr int kNoFill = 3;
  static constexpr int kNotReady = 4;
  static constexpr int kAlreadyShowing = 5;
  int code = kInternal;
  std::string message;
};

struct AdReward {
  std::string type;
  double amount = 0.0;
};

// Per adapter: whether it is ready.
struct InitializationStatus {
  std::map<std::string, bool> adapters;
};

}  // namespace sl
