#pragma once
// Remote configuration: in-app defaults, a fetch of a JSON document (an object of key to bool,
// number or text) from a file:// or http(s):// address on a worker thread, activation of the
// fetched values and typed reads. A read prefers the activated remote value, then the default.
// A failed fetch (unreadable address, malformed document, a value of the wrong type) leaves the
// values in use as they were. More than five fetches within a minute are throttled.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/services/BackgroundWorker.h"
#include "engine/services/RemoteConfigValue.h"
#include "engine/services/Task.h"

namespace sl {

class MainThreadDispatcher;

enum class LastFetchStatus { Success, Failure, Pending };
// Why the last fetch failed; None while it has not.
enum class FetchFailureReason { None, Error, Throttled };

class RemoteConfig : public Subsystem {
 public:
  using Clock = std::chrono::system_clock;
  using Values = std::map<std::string, RemoteConfigValue>;

  static constexpr int kFetchesPerWindow = 5;                        // fetches allowed per window
  static constexpr std::chrono::seconds kThrottleWindow{60};         // the throttling window
  static constexpr std::chrono::milliseconds kDefaultTimeout{5000};  // whole transfer, connect included
  static constexpr size_t kMaxDocumentBytes = 1 << 20;               // larger documents fail

  // Continuations go to the running Application's frame loop.
  RemoteConfig();
  // Continuations go to this dispatcher (it must outlive the fetches, that is this object).
  explicit RemoteConfig(MainThreadDispatcher* dispatcher);
  ~RemoteConfig() override;

  // The document's address: file://, http:// or https://; a plain path reads as a local file.
  void SetAddress(const std::string& address);
  const std::string& address() const { return address_; }
  // Whole-transfer time limit of a fetch. [Limit: > 0]
  void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
  // Replaces the clock used for fetch times and throttling (must be safe from any thread).
  void SetClock(std::function<Clock::time_point()> clock);

  // Replaces the in-app defaults.
  void SetDefaults(const Values& defaults);
  // Reads the defaults from a local JSON document of the fetched form; false (with a reason)
  // leaves them as they were.
  bool SetDefaultsFromFile(const std::string& path, std::string* error = nullptr);

  // Starts a fetch on the worker thread. A successful fetch younger than cacheExpiration answers
  // at once without reading the address. The task completes on success, faults on failure
  // (throttled or error) and is cancelled when the service stops first.
  Task FetchAsync(std::chrono::seconds cacheExpiration = std::chrono::hours(12));
  // Makes the last fetched values the ones in use; true when that changed anything.
  bool Activate();
  // Activate as a finished task (result: whether anything changed).
  Task ActivateAsync();
  // Cancels the fetches in flight or queued; later fetches run normally.
  void Cancel();
  // Blocks until no fetch is in flight or the time passes; true when none is.
  bool WaitIdle(std::chrono::milliseconds timeout);

  RemoteConfigValue GetValue(const std::string& key) const;
  bool GetBoolean(const std::string& key) const { return GetValue(key).BooleanValue(); }
  int64_t GetLong(const std::string& key) const { return GetValue(key).LongValue(); }
  double GetDouble(const std::string& key) const { return GetValue(key).DoubleValue(); }
  std::string GetString(const std::string& key) const { return GetValue(key).StringValue(); }
  // Every key with a default or an activated value, sorted.
  std::vector<std::string> Keys() const;

  // Pending until a fetch finishes and while one runs.
  LastFetchStatus lastFetchStatus() const;
  FetchFailureReason lastFetchFailureReason() const;
  // What went wrong in the last failed fetch; empty after a success.
  std::string lastFetchError() const;
  // When the last successful fetch finished; the epoch before any.
  Clock::time_point lastFetchTime() const;
  // Until when fetches are refused after a throttled one.
  Clock::time_point throttledEndTime() const;

  // "2024-05-01 14:03:07" in UTC.
  static std::string FormatTime(Clock::time_point t);
  // Parses a document: a JSON object of key to bool, number or text. A key listed in expected
  // must carry that kind (any number serves a double; an integral number serves an int).
  static bool ParseDocument(const std::string& text, const std::map<std::string, RemoteConfigValue::Kind>& expected,
                            Values* out, std::string* error);
  // The address as fetched: a checked file://, http:// or https:// address, or empty with a reason.
  static std::string NormalizeAddress(const std::string& address, std::string* error);

  // Headless runs wait here for a fetch in flight and hand its continuations to the loop, so they
  // run at the start of the next frame however fast the worker was, and every run is reproducible.
  void EndFrame() override;
  void OnQuit() override;

 private:
  struct Gate;
  struct Result;
  Task::Poster MakePoster();
  void FinishFetch(const Task& task, Result result);
  Clock::time_point Now() const;

  mutable std::mutex mutex_;
  std::condition_variable idle_;
  int inFlight_ = 0;
  std::string address_;
  std::chrono::milliseconds timeout_ = kDefaultTimeout;
  std::function<Clock::time_point()> clock_;
  MainThreadDispatcher* dispatcher_ = nullptr;
  std::shared_ptr<Gate> gate_;
  Values defaults_;
  Values fetched_;
  Values active_;
  bool hasFetched_ = false;
  long fetchedVersion_ = 0;
  long activeVersion_ = 0;
  LastFetchStatus status_ = LastFetchStatus::Pending;
  FetchFailureReason reason_ = FetchFailureReason::None;
  std::string error_;
  Clock::time_point lastFetchTime_{};
  Clock::time_point throttledEnd_{};
  std::vector<Clock::time_point> recentFetches_;
  BackgroundWorker worker_;
};

}  // namespace sl
