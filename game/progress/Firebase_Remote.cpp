/*
 * Brings remotely set game values into the saved store, with built-in defaults behind them. Start
 * leads through InitializeFirebase, which registers the defaults, to FetchDataAsync, whose
 * continuation hands the result to CompleteFetch. From there CopyTunables reads the keys, lets
 * Tunable check the numeric ones against their SavedRules range, and passes accepted values to
 * GameManager's setters. The component's own fields only mirror those values, so the static steps
 * also work after it has been destroyed.
 */
#include "game/progress/Firebase_Remote.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/services/RemoteConfig.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/progress/GameManager.h"
#include "game/progress/SavedValue.h"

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
  // CopyTunables reads the same nine keys by name and type, so a key changed here has to change
  // there too.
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
  // Comes last so that the defaults are in place before a result can be copied.
  FetchDataAsync();
}

void Firebase_Remote::FetchDataAsync() {
  Debug::Log("Fetching data...");
  RemoteConfig* rc = Application::instance().GetOrCreateSubsystem<RemoteConfig>();
  Task task = rc->FetchAsync(std::chrono::seconds(0));
  // The start-up scene usually moves on before the fetch ends: the result still reaches the
  // store, and the fields are mirrored only while this component lives.
  ObjectRef<Firebase_Remote> self = this;
  // CompleteFetch is static and accepts a null mirror, so it is called even when self no longer
  // resolves.
  task.ContinueWithOnMainThread([self](const Task& t) { CompleteFetch(t, self.get()); });
}

void Firebase_Remote::FetchComplete(const Task& task) { CompleteFetch(task, this); }

// Looks at the outcome twice: first at the state of this task, then at the service's own last
// fetch status. The second part runs whatever the first found, so one failed fetch can log a
// warning from each.
void Firebase_Remote::CompleteFetch(const Task& task, Firebase_Remote* mirror) {
  RemoteConfig* rc = Application::instance().GetOrCreateSubsystem<RemoteConfig>();
  if (task.isCanceled()) {
    Debug::Log("Fetch canceled.");
  } else if (task.isFaulted()) {
    // The service's reason names the address and what was wrong with it.
    Debug::LogWarning("Fetch encountered an error. " + task.error());
  } else if (task.isCompleted()) {
    // Both are reset only on a completed fetch; a canceled or failed one leaves the saved values
    // alone.
    PlayerPrefs::SetInt("LeftGift", 0);
    PlayerPrefs::SetInt("RentGift", 0);
    CopyTunables(mirror);
    Debug::Log("Fetch completed successfully!");
  }
  switch (rc->lastFetchStatus()) {
    case LastFetchStatus::Success:
      // Fetched values take effect with Activate, so the copy is repeated after it; the one above
      // ran before activation.
      rc->Activate();
      Debug::Log(Format("Remote data loaded and ready (last fetch time {0}).",
                        RemoteConfig::FormatTime(rc->lastFetchTime())));
      CopyTunables(mirror);
      break;
    case LastFetchStatus::Failure:
      if (rc->lastFetchFailureReason() == FetchFailureReason::Throttled) {
        Debug::LogWarning("Fetch throttled until " + RemoteConfig::FormatTime(rc->throttledEndTime()));
      } else if (rc->lastFetchFailureReason() == FetchFailureReason::Error) {
        Debug::LogWarning("Fetch failed for unknown reason");
      }
      break;
    case LastFetchStatus::Pending:
      Debug::Log("Latest Fetch call still pending.");
      break;
  }
}

namespace {

// The remote value of key as rule allows it, or the saved value with a warning naming the
// address, the value and the range.
float Tunable(const RemoteConfig& rc, const char* key, const SavedFloat& rule, void (*write)(float)) {
  const double v = rc.GetDouble(key);
  // NaN and infinities are turned away along with values out of range. A refused value is not
  // written, so the saved one stays in force and is returned instead.
  if (std::isfinite(v) && rule.Holds(v)) {
    write(static_cast<float>(v));
    return static_cast<float>(v);
  }
  const float kept = SavedValue::Read(rule);
  Debug::LogWarning("Remote configuration " + rc.address() + ": \"" + key + "\" is " + Str(v) + ", outside [" +
                    Str(rule.lo) + ", " + Str(rule.hi) + "]; keeping " + Str(kept));
  return kept;
}

int Tunable(const RemoteConfig& rc, const char* key, const SavedInt& rule, void (*write)(int)) {
  const int64_t v = rc.GetLong(key);
  // The cast to int waits until the range has been checked, since an int64_t such as 4294967300
  // would turn into 4 if cast first.
  if (rule.Holds(v)) {
    write(static_cast<int>(v));
    return static_cast<int>(v);
  }
  const int kept = SavedValue::Read(rule);
  Debug::LogWarning("Remote configuration " + rc.address() + ": \"" + key + "\" is " +
                    Str(static_cast<long long>(v)) + ", outside [" + Str(rule.lo) + ", " + Str(rule.hi) + "]; keeping " +
                    Str(kept));
  return kept;
}

}  // namespace

void Firebase_Remote::CopyTunables(Firebase_Remote* mirror) {
  const RemoteConfig& rc = *Application::instance().GetOrCreateSubsystem<RemoteConfig>();
  // The flag and the text have no range rule and are passed on as they come.
  bool fastShoot = rc.GetBoolean("fast_shot");
  GameManager::SetFastShoot(fastShoot);
  // Tunable returns the accepted or the kept value, so a refused number does not reach the mirror
  // either.
  int adsPeriod = Tunable(rc, "ads_period", SavedRules::AdsPeriod, &GameManager::SetAdsPeriod);
  std::string turkce = rc.GetString("turkce_metin");
  GameManager::SetTurkishText(turkce);
  float gunShotError = Tunable(rc, "gun_shot_error_rate", SavedRules::GunShotErrorRate, &GameManager::SetGunShotErrorRate);
  float alarm = Tunable(rc, "alarm_time_m2", SavedRules::AlarmTimeM2, &GameManager::SetAlarmTimeM2);
  float deadM7 = Tunable(rc, "dead_time_m7", SavedRules::DeadTimeM7, &GameManager::SetDeadTimeM7);
  float addM6 = Tunable(rc, "add_time_m6", SavedRules::AddTimeM6, &GameManager::SetAddTimeM6);
  float addM5 = Tunable(rc, "add_time_m5", SavedRules::AddTimeM5, &GameManager::SetAddTimeM5);
  float addM3 = Tunable(rc, "add_time_m3", SavedRules::AddTimeM3, &GameManager::SetAddTimeM3);
  // The setters have all run by now; only the copy into the fields needs a live component.
  if (!mirror) return;
  mirror->FastShoot = fastShoot;
  mirror->AdsPeriod = adsPeriod;
  mirror->TurkceMetin = turkce;
  mirror->GunShotError = gunShotError;
  mirror->alarmTime = alarm;
  mirror->deadTimeM7 = deadM7;
  mirror->AddTimeM6 = addM6;
  mirror->AddTimeM5 = addM5;
  mirror->AddTimeM3 = addM3;
}

}  // namespace sl::game
