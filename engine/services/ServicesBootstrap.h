#pragma once
// Sets up the platform services of a run from the command line: the remote-configuration
// address and its bundled defaults, the ad settings, the analytics file and the language; and
// starts the first remote-configuration fetch, which reports how it went in the log.
#include <string>

namespace sl {

class Application;

struct ServicesOptions {
  std::string remoteConfigUrl;  // empty: the bundled remote_config.json of the content folder
  std::string adsFile;          // empty: ads.json of the content folder (missing: built-in settings)
  std::string analyticsFile;    // empty: analytics.jsonl in the data folder
  std::string language;         // empty: the environment's
  bool fetchRemoteConfig = true;
};

class ServicesBootstrap {
 public:
  // False, with the reason, when an option given explicitly cannot be used (an unreadable or
  // invalid ads file, an unknown language); the services keep their defaults then.
  static bool Install(Application& app, const ServicesOptions& options, std::string* error);
};

}  // namespace sl
