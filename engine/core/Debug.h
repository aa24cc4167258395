#pragma once
// The game's log: lines go to standard output exactly as written (warnings and errors prefixed),
// to an optional log file, and to any capture sinks that tests install.
#include <functional>
#include <string>
#include <vector>

namespace sl {

enum class LogType { Log, Warning, Error };

class Debug {
 public:
  using Sink = std::function<void(LogType, const std::string&)>;

  static void Log(const std::string& line);
  static void LogWarning(const std::string& line);
  static void LogError(const std::string& line);

  // Also appends every line to this file (empty path: none). Returns false if it cannot be opened.
  static bool SetLogFile(const std::string& path);
  // Silences standard output (sinks and the log file still receive lines).
  static void SetQuiet(bool quiet);
  // Installs a sink; returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

 private:
  static void Write(LogType type, const std::string& line);
};

// Captures every log line while it lives; for tests.
class LogCapture {
 public:
  struct Line {
    LogType type;
    std::string text;
  };
  explicit LogCapture(bool quiet = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  // True when some line of that type contains the text.
  bool Contains(const std::string& text, LogType type = LogType::Log) const;
  bool ContainsAny(const std::string& text) const;
  int Count(const std::string& text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  int id_;
  bool quiet_;
};

}  // namespace sl
