/*
 * Fetches a JSON document of settings on a worker and serves its values over a set of defaults.
 * FetchAsync checks the cache and the throttle, the worker reads and parses the document, and
 * FinishFetch stores the outcome and settles the task. Fetched values stay aside until Activate
 * copies them to the active set that GetValue reads first. One mutex guards the values and fetch
 * status, and a separate shared gate decides where task continuations run or whether they are
 * dropped.
 */
#include "engine/services/RemoteConfig.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/core/Application.h"
#include "engine/services/MainThreadDispatcher.h"

namespace sl {

using json = nlohmann::json;
using Kind = RemoteConfigValue::Kind;

// Shared with every poster handed out, so a task that outlives the config still finds a valid
// gate, by then closed.
struct RemoteConfig::Gate {
  std::mutex mutex;
  bool open = true;
  Application* app = nullptr;
  MainThreadDispatcher* dispatcher = nullptr;
  bool hold = false;                        // headless: continuations wait for the frame end
  std::vector<std::function<void()>> held;  // continuations waiting for the frame end
};

// Starts as Failed, so an error path needs to fill in only the error text.
struct RemoteConfig::Result {
  enum class Outcome { Ok, Failed, Cancelled } outcome = Outcome::Failed;
  Values values;
  std::string error;
};

namespace {

// The once flag is shared by all instances, because libcurl's global setup must not be run
// concurrently on older builds.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  std::string body;
  bool tooLarge = false;
  const std::atomic<bool>* cancelled = nullptr;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // Checked before appending, so the body never grows past the limit. A document of exactly the
  // limit is accepted.
  if (t->body.size() + n > RemoteConfig::kMaxDocumentBytes) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, n);
  return n;
}

// A non-zero return makes libcurl abort the transfer. It is also called while no data arrives, so
// a stalled transfer can be cancelled.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->cancelled->load() ? 1 : 0;
}

// Reads the whole document at a checked address.
void ReadAddress(const std::string& url, std::chrono::milliseconds timeout, const std::atomic<bool>& cancelled,
                 std::string* body, std::string* error, bool* wasCancelled) {
  *wasCancelled = false;
  CURL* h = curl_easy_init();
  if (!h) {
    *error = "cannot start a transfer";
    return;
  }
  Transfer t;
  t.cancelled = &cancelled;
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "file,http,https");
  // Redirects get a narrower list than the first address: a local file may be asked for directly,
  // but a server cannot redirect to one.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(h, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_FILE | CURLPROTO_HTTP | CURLPROTO_HTTPS));
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 3L);
  // Keeps libcurl from using signals for timeouts, which is needed when transfers run off the main
  // thread.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
  // Turns HTTP statuses of 400 and above into errors, so an error page is not parsed as the
  // document.
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  // The progress callback is called only when this is off; without it, cancelling would not
  // interrupt a transfer.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(h, CURLOPT_USERAGENT, "scopeline");
  CURLcode rc = curl_easy_perform(h);
  curl_easy_cleanup(h);
  // The body is handed over only on success. The size limit has its own branch because libcurl
  // would report it as a plain write error.
  if (rc == CURLE_OK) {
    *body = std::move(t.body);
    error->clear();
  } else if (rc == CURLE_ABORTED_BY_CALLBACK && cancelled.load()) {
    *wasCancelled = true;
    *error = "cancelled";
  } else if (t.tooLarge) {
    *error = "the document is larger than " + std::to_string(RemoteConfig::kMaxDocumentBytes) + " bytes";
  } else {
    *error = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(rc));
  }
}

const char* JsonTypeName(const json& v) {
  if (v.is_boolean()) return "bool";
  // Must come before the general number test, which is true for integers too.
  if (v.is_number_integer()) return "int";
  if (v.is_number()) return "double";
  if (v.is_string()) return "string";
  if (v.is_null()) return "null";
  if (v.is_array()) return "array";
  return "object";
}

// One document value as the kind expected (None: as it comes); false when it cannot be one.
bool ToValue(const json& v, Kind expected, RemoteConfigValue* out) {
  switch (expected) {
    case Kind::Bool:
      if (!v.is_boolean()) return false;
      *out = RemoteConfigValue::Bool(v.get<bool>());
      return true;
    case Kind::Int:
      // Tested first because the integer test below is also true for unsigned numbers, and a value
      // above INT64_MAX would turn negative there.
      if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) return false;
        *out = RemoteConfigValue::Int(static_cast<int64_t>(u));
        return true;
      }
      if (v.is_number_integer()) {
        *out = RemoteConfigValue::Int(v.get<int64_t>());
        return true;
      }
      if (v.is_number_float()) {
        double d = v.get<double>();
        // Accepts whole numbers written as floats: 3.0 becomes 3, while 3.5 is refused. The lower
        // bound is inclusive and the upper exclusive, because INT64_MAX has no exact double and
        // would round up to 2^63, which the cast cannot hold.
        if (!std::isfinite(d) || std::floor(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
          return false;
        *out = RemoteConfigValue::Int(static_cast<int64_t>(d));
        return true;
      }
      return false;
    case Kind::Double:
      // Integers are accepted here too, so a document may write 3 for a value whose default is
      // 3.0.
      if (!v.is_number()) return false;
      *out = RemoteConfigValue::Double(v.get<double>());
      return true;
    case Kind::String:
      if (!v.is_string()) return false;
      *out = RemoteConfigValue::String(v.get<std::string>());
      return true;
    case Kind::None:
      // With no default to follow, the JSON form decides: 3 becomes an Int and 3.0 a Double. Null,
      // arrays and objects are refused.
      if (v.is_boolean()) return ToValue(v, Kind::Bool, out);
      if (v.is_number_integer()) return ToValue(v, Kind::Int, out);
      if (v.is_number()) return ToValue(v, Kind::Double, out);
      if (v.is_string()) return ToValue(v, Kind::String, out);
      return false;
  }
  return false;
}

std::string Lower(std::string s) {
  // The unsigned cast matters because tolower is undefined for negative char values.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

RemoteConfig::RemoteConfig() : RemoteConfig(nullptr) {}

RemoteConfig::RemoteConfig(MainThreadDispatcher* dispatcher)
    : dispatcher_(dispatcher), gate_(std::make_shared<Gate>()) {
  InitCurlOnce();
  gate_->dispatcher = dispatcher;
}

RemoteConfig::~RemoteConfig() { OnQuit(); }

// The gate closes before the worker stops, so continuations of fetches that end during the stop
// are dropped. Reached again from the destructor, after a normal quit.
void RemoteConfig::OnQuit() {
  {
    std::lock_guard<std::mutex> lock(gate_->mutex);
    gate_->open = false;
  }
  worker_.Stop();
}

void RemoteConfig::SetAddress(const std::string& address) {
  std::lock_guard<std::mutex> lock(mutex_);
  address_ = address;
}

void RemoteConfig::SetClock(std::function<Clock::time_point()> clock) {
  std::lock_guard<std::mutex> lock(mutex_);
  clock_ = std::move(clock);
}

// The clock is copied under the lock and called outside it, so it may use this object. Since this
// takes the mutex, callers must ask for the time before locking it themselves.
RemoteConfig::Clock::time_point RemoteConfig::Now() const {
  std::function<Clock::time_point()> clock;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    clock = clock_;
  }
  return clock ? clock() : Clock::now();
}

void RemoteConfig::SetDefaults(const Values& defaults) {
  std::lock_guard<std::mutex> lock(mutex_);
  defaults_.clear();
  for (const auto& [k, v] : defaults) defaults_[k] = v.WithSource(ValueSource::Default);
}

bool RemoteConfig::SetDefaultsFromFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::string why;
  if (!in) {
    why = "cannot open " + path;
  } else {
    std::stringstream ss;
    ss << in.rdbuf();
    Values values;
    // No kinds are expected of a defaults file, so each value keeps its JSON kind. The old
    // defaults are replaced only if the whole file parses.
    if (ParseDocument(ss.str(), {}, &values, &why)) {
      SetDefaults(values);
      return true;
    }
    why = path + ": " + why;
  }
  if (error) *error = why;
  return false;
}

Task::Poster RemoteConfig::MakePoster() {
  {
    std::lock_guard<std::mutex> lock(gate_->mutex);
    // Looked up at each call rather than at construction, since the Application may appear later.
    // A dispatcher given at construction takes precedence.
    if (!gate_->dispatcher && Application::exists()) {
      gate_->app = &Application::instance();
      gate_->hold = gate_->app->headless();
    }
  }
  // The poster captures the gate and not this, so it can be called after the config is destroyed.
  std::shared_ptr<Gate> gate = gate_;
  return [gate](std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(gate->mutex);
    if (!gate->open) return;
    if (gate->dispatcher) {
      gate->dispatcher->Post(std::move(fn));
    } else if (gate->hold) {
      gate->held.push_back(std::move(fn));
    } else if (gate->app) {
      gate->app->Post(std::move(fn));
    }
  };
}

std::string RemoteConfig::NormalizeAddress(const std::string& address, std::string* error) {
  if (address.empty()) {
    *error = "no address is set";
    return {};
  }
  for (unsigned char c : address) {
    if (c < 0x20 || c == 0x7f) {
      *error = "the address holds a control character";
      return {};
    }
  }
  size_t sep = address.find("://");
  if (sep == std::string::npos) {
    // Text without a scheme is a file path, made absolute so that it no longer depends on the
    // working directory when the worker reads it.
    std::error_code ec;
    auto abs = std::filesystem::absolute(address, ec);
    if (ec) {
      *error = "cannot resolve the path " + address;
      return {};
    }
    return "file://" + abs.string();
  }
  std::string scheme = Lower(address.substr(0, sep));
  if (scheme != "file" && scheme != "http" && scheme != "https") {
    *error = "unsupported address scheme \"" + scheme + "\" (file, http and https are read)";
    return {};
  }
  // Only the scheme is lowercased; the rest may be case-sensitive and is kept as given.
  return scheme + address.substr(sep);
}

Task RemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration) {
  Task::Poster poster = MakePoster();
  Clock::time_point now = Now();
  std::string address;
  std::map<std::string, Kind> expected;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The cache answers only while the latest fetch is a success, so after a failure, or during a
    // pending fetch, a new one starts. With an expiration of 3600 s, a call 3599 s after the last
    // success is answered from it and one at 3600 s fetches; zero always fetches.
    if (hasFetched_ && cacheExpiration.count() > 0 && now - lastFetchTime_ < cacheExpiration &&
        status_ == LastFetchStatus::Success) {
      return Task::FromResult(true, poster);
    }
    // A sliding window: start times are stored in call order, so the expired ones are at the
    // front.
    while (!recentFetches_.empty() && now - recentFetches_.front() >= kThrottleWindow)
      recentFetches_.erase(recentFetches_.begin());
    if (static_cast<int>(recentFetches_.size()) >= kFetchesPerWindow) {
      // A place frees up when the oldest counted fetch leaves the window. Refused calls are not
      // recorded, so retrying does not prolong the wait.
      throttledEnd_ = recentFetches_.front() + kThrottleWindow;
      status_ = LastFetchStatus::Failure;
      reason_ = FetchFailureReason::Throttled;
      error_ = "throttled until " + FormatTime(throttledEnd_);
      return Task::FromError(error_, poster);
    }
    // Recorded before the outcome is known, so failed fetches count against the limit as well.
    recentFetches_.push_back(now);
    status_ = LastFetchStatus::Pending;
    ++inFlight_;
    address = address_;
    // The kinds are copied here, so defaults changed during the transfer do not affect how this
    // document is checked.
    for (const auto& [k, v] : defaults_) expected[k] = v.kind();
  }

  Task task = Task::Create(poster);
  std::string why;
  std::string url = NormalizeAddress(address, &why);
  // Even without a transfer, this goes through FinishFetch, which records the failure and takes
  // back the in-flight count raised above.
  if (url.empty()) {
    Result r;
    r.error = why;
    FinishFetch(task, std::move(r));
    return task;
  }
  std::chrono::milliseconds timeout = timeout_;
  worker_.Enqueue([this, task, url, timeout, expected](const std::atomic<bool>& cancelled) {
    Result r;
    // Work cancelled before it began must still finish its task, or the in-flight count would stay
    // up and WaitIdle would time out.
    if (cancelled.load()) {
      r.outcome = Result::Outcome::Cancelled;
      r.error = "cancelled";
      FinishFetch(task, std::move(r));
      return;
    }
    std::string body;
    bool wasCancelled = false;
    ReadAddress(url, timeout, cancelled, &body, &r.error, &wasCancelled);
    if (wasCancelled) {
      r.outcome = Result::Outcome::Cancelled;
    } else if (r.error.empty()) {
      if (ParseDocument(body, expected, &r.values, &r.error)) {
        r.outcome = Result::Outcome::Ok;
      } else {
        r.error = url + ": " + r.error;
      }
    } else {
      r.error = url + ": " + r.error;
    }
    FinishFetch(task, std::move(r));
  });
  return task;
}

// The order matters: state is stored first, so code woken by the task reads the new status; the
// task is settled without the lock, so that code may call back in; and the in-flight count drops
// last, so WaitIdle returns only after the task is settled.
void RemoteConfig::FinishFetch(const Task& task, Result result) {
  Clock::time_point now = Now();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (result.outcome == Result::Outcome::Ok) {
      fetched_.clear();
      for (auto& [k, v] : result.values) fetched_[k] = v.WithSource(ValueSource::Remote);
      hasFetched_ = true;
      ++fetchedVersion_;
      status_ = LastFetchStatus::Success;
      reason_ = FetchFailureReason::None;
      error_.clear();
      lastFetchTime_ = now;
    } else {
      // Values and time of the last good fetch are kept, so they can still be activated.
      status_ = LastFetchStatus::Failure;
      reason_ = FetchFailureReason::Error;
      error_ = result.error;
    }
  }
  switch (result.outcome) {
    case Result::Outcome::Ok: task.SetResult(true); break;
    case Result::Outcome::Failed: task.SetFaulted(result.error); break;
    case Result::Outcome::Cancelled: task.SetCanceled(result.error); break;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    --inFlight_;
  }
  idle_.notify_all();
}

// Returns false if fetches are still in flight when the timeout ends.
bool RemoteConfig::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return idle_.wait_for(lock, timeout, [this] { return inFlight_ == 0; });
}

void RemoteConfig::EndFrame() {
  // Only headless runs wait here, so a fetch's continuations are released at the end of the frame
  // instead of whenever the transfer happens to end.
  if (!Application::exists() || !Application::instance().headless()) return;
  // The extra second leaves room for parsing and finishing after a transfer that used its whole
  // timeout.
  WaitIdle(timeout_ + std::chrono::seconds(1));
  std::vector<std::function<void()>> held;
  {
    std::lock_guard<std::mutex> lock(gate_->mutex);
    held.swap(gate_->held);
  }
  for (auto& fn : held) Application::instance().Post(std::move(fn));
}

bool RemoteConfig::Activate() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Versions tell whether a fetch has succeeded since the last activation, so a second call
  // without one does nothing.
  if (!hasFetched_ || activeVersion_ == fetchedVersion_) return false;
  // A new fetch with identical values counts as activated but returns false.
  bool changed = active_ != fetched_;
  active_ = fetched_;
  activeVersion_ = fetchedVersion_;
  return changed;
}

Task RemoteConfig::ActivateAsync() {
  bool changed = Activate();
  return Task::FromResult(changed, MakePoster());
}

// Restarted because the config stays in use afterwards, whereas OnQuit leaves the worker stopped.
void RemoteConfig::Cancel() {
  worker_.Stop();
  worker_.Restart();
}

// The active value wins over the default, and an unknown key gives a default-constructed value.
// Fetched values not yet activated are not seen.
RemoteConfigValue RemoteConfig::GetValue(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto a = active_.find(key);
  if (a != active_.end()) return a->second;
  auto d = defaults_.find(key);
  if (d != defaults_.end()) return d->second;
  return RemoteConfigValue();
}

std::vector<std::string> RemoteConfig::Keys() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The map merges and sorts: defaults a and c with active b and c give a, b, c.
  std::map<std::string, bool> all;
  for (const auto& kv : defaults_) all[kv.first] = true;
  for (const auto& kv : active_) all[kv.first] = true;
  std::vector<std::string> keys;
  for (const auto& kv : all) keys.push_back(kv.first);
  return keys;
}

// This and the getters below return copies made under the lock, because the worker may be writing
// the same fields.
LastFetchStatus RemoteConfig::lastFetchStatus() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_;
}

FetchFailureReason RemoteConfig::lastFetchFailureReason() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return reason_;
}

std::string RemoteConfig::lastFetchError() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}

RemoteConfig::Clock::time_point RemoteConfig::lastFetchTime() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastFetchTime_;
}

RemoteConfig::Clock::time_point RemoteConfig::throttledEndTime() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return throttledEnd_;
}

// Formats in UTC. gmtime_r fills the local struct, so threads do not share a static buffer.
std::string RemoteConfig::FormatTime(Clock::time_point t) {
  std::time_t tt = Clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

bool RemoteConfig::ParseDocument(const std::string& text, const std::map<std::string, Kind>& expected, Values* out,
                                 std::string* error) {
  json doc;
  try {
    // The range error is caught first because it derives from the general JSON exception, which
    // would otherwise hide the more exact message.
    doc = json::parse(text);
  } catch (const json::out_of_range& e) {
    *error = std::string("a number beyond the range of a double: ") + e.what();
    return false;
  } catch (const json::exception& e) {
    *error = std::string("malformed JSON: ") + e.what();
    return false;
  }
  if (!doc.is_object()) {
    *error = "the document is not a JSON object";
    return false;
  }
  Values values;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    auto want = expected.find(it.key());
    Kind kind = want == expected.end() ? Kind::None : want->second;
    RemoteConfigValue v;
    // One bad value refuses the whole document and leaves the output untouched: if a key's default
    // is an Int and the document holds a string there, none of its values are used.
    if (!ToValue(it.value(), kind, &v)) {
      *error = "\"" + it.key() + "\" is " + JsonTypeName(it.value()) + ", expected " +
               (kind == Kind::None ? "a bool, number or string" : RemoteConfigValue::KindName(kind));
      return false;
    }
    values[it.key()] = v;
  }
  *out = std::move(values);
  return true;
}

}  // namespace sl
