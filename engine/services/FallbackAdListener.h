#pragma once
// Told by the fallback ad network, on the main thread, when a placement becomes ready, when an
// error occurs, when a show starts and when a show finishes.
#include <string>

namespace sl {

enum class ShowResult { Failed, Skipped, Finished };

class FallbackAdListener {
 public:
  virtual ~FallbackAdListener() = default;
  virtual void OnAdsReady(const std::string& placementId) { (void)placementId; }
  virtual void OnAdsDidError(const std::string& message) { (void)message; }
  virtual void OnAdsDidStart(const std::string& placementId) { (void)placementId; }
  virtual void OnAdsDidFinish(const std::string& placementId, ShowResult result) {
    (void)placementId;
    (void)result;
  }
};

}  // namespace sl
