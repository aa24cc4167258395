/*
 * Sends each log line to standard output, to an open log file and to the registered sinks, using
 * one shared state built on first use and guarded by a mutex. The public log calls differ only in
 * the type they pass to Write, which prints and files the line under the lock and calls the sinks
 * afterwards. LogCapture is itself a sink: it registers on construction, collects lines while it
 * lives and unregisters on destruction.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <utility>

namespace sl {

namespace {
struct LogState {
  std::mutex mutex;
  std::ofstream file;
  bool quiet = false;
  std::vector<std::pair<int, Debug::Sink>> sinks;
  int nextId = 1;
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

void Debug::Log(const std::string& line) { Write(LogType::Log, line); }
void Debug::LogWarning(const std::string& line) { Write(LogType::Warning, line); }
void Debug::LogError(const std::string& line) { Write(LogType::Error, line); }

void Debug::Write(LogType type, const std::string& line) {
  LogState& s = State();
  std::vector<Sink> sinks;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    const char* prefix = type == LogType::Warning ? "Warning: " : (type == LogType::Error ? "Error: " : "");
    if (!s.quiet) {
      std::fputs(prefix, stdout);
      std::fputs(line.c_str(), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
    }
    if (s.file.is_open()) {
      s.file << prefix << line << '\n';
      s.file.flush();
    }
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  }
  // Sinks run from a copy after the mutex is released, so a sink can call back into Debug; under
  // this non-recursive mutex that would deadlock. A sink removed during the loop still gets this
  // line.
  for (auto& sink : sinks) sink(type, line);
}

bool Debug::SetLogFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  // An empty path counts as success and leaves file logging off, the old file being closed by now.
  if (path.empty()) return true;
  s.file.open(path, std::ios::app);
  return s.file.is_open();
}

void Debug::SetQuiet(bool quiet) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().quiet = quiet;
}

int Debug::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Debug::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
  // The sink keeps a pointer to this object, so the destructor has to remove it.
  id_ = Debug::AddSink([this](LogType t, const std::string& text) { lines_.push_back({t, text}); });
  if (quiet_) Debug::SetQuiet(true);
}

LogCapture::~LogCapture() {
  Debug::RemoveSink(id_);
  if (quiet_) Debug::SetQuiet(false);
}

bool LogCapture::Contains(const std::string& text, LogType type) const {
  for (auto& l : lines_)
    if (l.type == type && l.text.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::ContainsAny(const std::string& text) const {
  for (auto& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(const std::string& text) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace sl
