#pragma once
// Analytics events appended as JSON lines to a file: one line per event with the wall-clock time
// (UTC), the session id, a sequence number rising from 1, the event name and its text
// parameters. Lines wait in memory until Flush (the frame loop flushes at the end of every frame);
// a file that cannot be written is reported once and the lines wait for the next flush.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace sl {

// One named text parameter of an event.
struct AnalyticsParameter {
  std::string name;
  std::string value;
};

class Analytics {
 public:
  static constexpr const char* kEventSelectContent = "select_content";
  static constexpr const char* kParameterContentType = "content_type";
  static constexpr const char* kParameterItemId = "item_id";
  static constexpr const char* kEventLogin = "login";
  static constexpr size_t kMaxPendingLines = 10000;  // older unwritten lines are dropped past this

  Analytics();
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  // The file the lines go to; empty: analytics.jsonl in the data folder, resolved at the first flush.
  void SetFile(const std::string& path);
  const std::string& file() const { return file_; }

  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {});
  // The select-content event with its content type and item id.
  void LogSelectContent(const std::string& contentType, const std::string& itemId);
  // The login event.
  void LogLogin();

  // Appends the waiting lines; false when the file cannot be written (said once per file).
  bool Flush();

  const std::string& sessionId() const { return sessionId_; }
  // The sequence number of the last event logged; 0 before any.
  long long sequence() const { return sequence_; }
  size_t pendingLines() const { return pending_.size(); }
  // Lines dropped because the file stayed unwritable past kMaxPendingLines.
  long long droppedLines() const { return dropped_; }

 private:
  void CloseFile();

  std::string file_;
  std::string openPath_;
  int fd_ = -1;
  std::string sessionId_;
  long long sequence_ = 0;
  std::deque<std::string> pending_;
  size_t frontWritten_ = 0;  // bytes of pending_.front() already in the file
  long long dropped_ = 0;
  bool reported_ = false;          // a write failure is logged and no flush has worked since
  long long droppedAtReport_ = 0;  // dropped_ when it was
};

}  // namespace sl
