/*
 * Turns events into JSON lines, queues them in pending_ and appends them to a file. LogEvent
 * touches memory alone; Flush opens the file when needed, writes the queue in one batch and
 * removes what got through. frontWritten_ links one flush to the next by counting the bytes of the
 * front line already in the file. After a failure the file is closed and the remaining lines wait
 * for another Flush.
 */
#include "engine/services/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Debug.h"
#include "engine/core/Paths.h"

namespace sl {

namespace {

std::string NowUtc() {
  auto now = std::chrono::system_clock::now();
  // Milliseconds within the current second, which strftime cannot print: 1234567 ms gives 567.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::time_t tt = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[40];
  size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  std::snprintf(buf + n, sizeof buf - n, ".%03dZ", static_cast<int>(ms));
  return buf;
}

// A fresh id per session; drawn outside the game's seeded generator so runs stay reproducible.
std::string NewSessionId() {
  std::random_device rd;
  uint64_t v = (static_cast<uint64_t>(rd()) << 32) ^ rd();
  v ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

}  // namespace

Analytics::Analytics() : sessionId_(NewSessionId()) {}

Analytics::~Analytics() {
  Flush();
  CloseFile();
}

void Analytics::SetFile(const std::string& path) {
  if (path == file_) return;
  file_ = path;
  CloseFile();
  // A new file gets its own failure report.
  reported_ = false;
}

void Analytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  nlohmann::ordered_json line;
  line["time"] = NowUtc();
  line["session_id"] = sessionId_;
  // Counts events that are later dropped too, so a gap in seq shows where lines were lost.
  line["seq"] = ++sequence_;
  line["name"] = name;
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& p : parameters) params[p.name] = p.value;
  line["params"] = std::move(params);
  // Replaces invalid UTF-8 instead of throwing. Newlines inside values are escaped by the dump, so
  // an event stays on one line.
  pending_.push_back(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
  while (pending_.size() > kMaxPendingLines) {
    // Keep a line that is partly written: its rest must follow in the file.
    auto victim = frontWritten_ > 0 ? pending_.begin() + 1 : pending_.begin();
    pending_.erase(victim);
    ++dropped_;
  }
}

void Analytics::LogSelectContent(const std::string& contentType, const std::string& itemId) {
  LogEvent(kEventSelectContent, {{kParameterContentType, contentType}, {kParameterItemId, itemId}});
}

void Analytics::LogLogin() { LogEvent(kEventLogin); }

bool Analytics::Flush() {
  if (pending_.empty()) return true;
  std::string path = file_.empty() ? Paths::Data("analytics.jsonl") : file_;
  if (fd_ >= 0 && path != openPath_) CloseFile();
  if (fd_ < 0) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      if (!reported_) {
        Debug::LogError("Analytics: cannot write " + path + ": " + std::strerror(errno));
        reported_ = true;
        droppedAtReport_ = dropped_;
      }
      return false;
    }
    openPath_ = path;
  }
  // One write for everything waiting; a short write leaves the rest (from the exact byte) for
  // the next flush, so the file never holds a broken or doubled line.
  std::string batch;
  for (size_t i = 0; i < pending_.size(); ++i) {
    const std::string& line = pending_[i];
    batch.append(line, i == 0 ? frontWritten_ : 0, std::string::npos);
  }
  size_t done = 0;
  while (done < batch.size()) {
    ssize_t n = ::write(fd_, batch.data() + done, batch.size() - done);
    // Interrupted by a signal before writing anything, so try again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // Kept now, since later calls may change errno before the message is built.
  int err = errno;
  size_t left = done;
  // Takes the written bytes off the queue. With lines of 100 and 80 bytes and 130 written, the
  // first is removed and frontWritten_ becomes 30, so the next batch starts at byte 30 of the
  // second.
  while (!pending_.empty() && left > 0) {
    size_t rest = pending_.front().size() - frontWritten_;
    if (left < rest) {
      frontWritten_ += left;
      break;
    }
    left -= rest;
    pending_.pop_front();
    frontWritten_ = 0;
  }
  if (done < batch.size()) {
    if (!reported_) {
      Debug::LogError("Analytics: cannot write " + path + ": " + std::strerror(err ? err : ENOSPC));
      reported_ = true;
      droppedAtReport_ = dropped_;
    }
    // Closed so that the next flush opens the path afresh.
    CloseFile();
    return false;
  }
  // First full write since the failure: the drop count covers the outage, not the whole run.
  if (reported_) {
    Debug::Log("Analytics: writing " + path + " resumed" +
               (dropped_ > droppedAtReport_
                    ? "; " + std::to_string(dropped_ - droppedAtReport_) + " events that did not fit were dropped"
                    : ""));
    reported_ = false;
  }
  return true;
}

void Analytics::CloseFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  openPath_.clear();
}

}  // namespace sl
