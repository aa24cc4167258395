/*
 * Configures the services in one pass at startup: language, ad settings, analytics file, then
 * remote configuration. An option the caller gave explicitly stops the pass with an error, while
 * trouble with a bundled file is only logged. The remote fetch is started last and finishes after
 * Install has returned, so its outcome reaches the log and not the return value.
 */
#include "engine/services/ServicesBootstrap.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Paths.h"
#include "engine/services/AdSettings.h"
#include "engine/services/AnalyticsSystem.h"
#include "engine/services/Device.h"
#include "engine/services/FallbackAdNetwork.h"
#include "engine/services/PrimaryAdNetwork.h"
#include "engine/services/RemoteConfig.h"

namespace sl {

bool ServicesBootstrap::Install(Application& app, const ServicesOptions& options, std::string* error) {
  Device* device = app.GetOrCreateSubsystem<Device>();
  if (!device->SetLanguage(options.language)) {
    *error = "unknown language \"" + options.language + "\"";
    return false;
  }

  AdSettings ads;
  std::string adsPath = options.adsFile.empty() ? Paths::Content("ads.json") : options.adsFile;
  std::string why;
  // An explicit path is loaded even if the file is missing, so that the failure gets reported; a
  // missing bundled file is skipped silently.
  if (!options.adsFile.empty() || std::filesystem::exists(adsPath)) {
    if (!AdSettings::Load(adsPath, &ads, &why)) {
      if (!options.adsFile.empty()) {
        *error = "ad settings: " + why;
        return false;
      }
      Debug::LogError("Ad settings: " + why + "; using the built-in settings");
    }
  }
  app.GetOrCreateSubsystem<PrimaryAdNetwork>()->SetSettings(ads.primary);
  app.GetOrCreateSubsystem<FallbackAdNetwork>()->SetSettings(ads.fallback);

  app.GetOrCreateSubsystem<AnalyticsSystem>()->analytics().SetFile(options.analyticsFile);

  RemoteConfig* rc = app.GetOrCreateSubsystem<RemoteConfig>();
  std::string bundled = Paths::Content("remote_config.json");
  if (!rc->SetDefaultsFromFile(bundled, &why)) Debug::LogError("Remote configuration defaults: " + why);
  // The address has to be set before the fetch below starts.
  rc->SetAddress(options.remoteConfigUrl.empty() ? bundled : options.remoteConfigUrl);
  if (options.fetchRemoteConfig) {
    // A zero cache expiration means no earlier success counts as fresh, so the address is read.
    Task fetch = rc->FetchAsync(std::chrono::seconds(0));
    fetch.ContinueWithOnMainThread([rc](const Task& t) {
      if (t.isCompletedSuccessfully()) {
        // Fetched values stay out of use until activated, so the count logged next includes them.
        rc->Activate();
        Debug::Log("Remote configuration: " + std::to_string(rc->Keys().size()) + " values ready from " +
                   rc->address());
      } else if (t.isCanceled()) {
        Debug::LogWarning("Remote configuration: fetch cancelled");
      } else {
        Debug::LogWarning("Remote configuration: fetch failed: " + t.error());
      }
    });
  }
  return true;
}

}  // namespace sl
