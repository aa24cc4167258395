#include "game/progress/Firebase_Remote.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/services/RemoteConfig.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/progress/GameManager.h"

namespace sl::game {

void Firebase_Remote::Reflect(TypeBuilder<Firebase_Remote>& t) {
  t.Method("InitializeFirebase", &Firebase_Remote::InitializeFirebase);
  t.Method("FetchDataAsync", &Firebase_Remote::FetchDataAsync);
}

void Firebase_Remote::Awake() { instance = this; }

void Firebase_Remote::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// The local service has no dependencies to resolve: it is available once the object starts.
void Firebase_Remote::Start() {
  dependencyStatus = "Available";
  InitializeFirebase();
}

void Firebase_Remote::InitializeFirebase() {
  RemoteConfig* rc = Application::instance().GetOrCreateSubsystem<RemoteConfig>();
  RemoteConfig::Values defaults;
  defaults["turkce_metin"] = RemoteConfigValue::String("Salamlar");
  defaults["ads_period"] = RemoteConfigValue::Int(4);
  defaults["fast_shot"] = RemoteConfigValue::Bool(true);
  defaults["gun_shot_error_rate"] = RemoteConfigValue::Double(0.01);
  defaults["alarm_time_m2"] = RemoteConfigValue::Double(5.1);
  defaults["dead_time_m7"] = RemoteConfigValue::Double(6.1);
  defaults["add_time_m6"] = RemoteConfigValue::Double(16.1);
  defaults["add_time_m5"] = RemoteConfigValue::Double(16.1);
  defaults["add_time_m3"] = RemoteConfigValue::Double(16.1);
  rc->SetDefaults(defaults);
  Debug::Log("RemoteConfig configured and ready!");
  isFirebaseInitialized = true;
  FetchDataAsync();
}

void Firebase_Remote::FetchDataAsync() {
  Debug::Log("Fetching data...");
  RemoteConfig* rc = Application::instance().GetOrCreateSubsystem<RemoteConfig>();
  Task task = rc->FetchAsync(std::chrono::seconds(0));
  ObjectRef<Firebase_Remote> self = this;
  task.ContinueWithOnMainThread([self](const Task& t) {
    if (Firebase_Remote* me = self.get()) me->FetchComplete(t);
  });
}

void Firebase_Remote::FetchComplete(const Task& task) {
  RemoteConfig* rc = Application::instance().GetOrCreateSubsystem<RemoteConfig>();
  if (task.isCanceled()) {
    Debug::Log("Fetch canceled.");
  } else if (task.isFaulted()) {
    Debug::Log("Fetch encountered an error.");
  } else if (task.isCompleted()) {
    PlayerPrefs::SetInt("LeftGift", 0);
    PlayerPrefs::SetInt("RentGift", 0);
    CopyTunables();
    Debug::Log("Fetch completed successfully!");
  }
  switch (rc->lastFetchStatus()) {
    case LastFetchStatus::Success:
      rc->Activate();
      Debug::Log(Format("Remote data loaded and ready (last fetch time {0}).",
                        RemoteConfig::FormatTime(rc->lastFetchTime())));
      CopyTunables();
      break;
    case LastFetchStatus::Failure:
      if (rc->lastFetchFailureReason() == FetchFailureReason::Throttled) {
        Debug::Log("Fetch throttled until " + RemoteConfig::FormatTime(rc->throttledEndTime()));
      } else if (rc->lastFetchFailureReason() == FetchFailureReason::Error) {
        Debug::Log("Fetch failed for unknown reason");
      }
      break;
    case LastFetchStatus::Pending:
      Debug::Log("Latest Fetch call still pending.");
      break;
  }
}

void Firebase_Remote::CopyTunables() {
  RemoteConfig* rc = Application::instance().GetOrCreateSubsystem<RemoteConfig>();
  FastShoot = rc->GetBoolean("fast_shot");
  GameManager::SetFastShoot(FastShoot);
  AdsPeriod = static_cast<int>(rc->GetLong("ads_period"));
  GameManager::SetAdsPeriod(AdsPeriod);
  TurkceMetin = rc->GetString("turkce_metin");
  GameManager::SetTurkishText(TurkceMetin);
  GunShotError = static_cast<float>(rc->GetDouble("gun_shot_error_rate"));
  GameManager::SetGunShotErrorRate(GunShotError);
  alarmTime = static_cast<float>(rc->GetDouble("alarm_time_m2"));
  GameManager::SetAlarmTimeM2(alarmTime);
  deadTimeM7 = static_cast<float>(rc->GetDouble("dead_time_m7"));
  GameManager::SetDeadTimeM7(deadTimeM7);
  AddTimeM6 = static_cast<float>(rc->GetDouble("add_time_m6"));
  GameManager::SetAddTimeM6(AddTimeM6);
  AddTimeM5 = static_cast<float>(rc->GetDouble("add_time_m5"));
  GameManager::SetAddTimeM5(AddTimeM5);
  AddTimeM3 = static_cast<float>(rc->GetDouble("add_time_m3"));
  GameManager::SetAddTimeM3(AddTimeM3);
}

}  // namespace sl::game
