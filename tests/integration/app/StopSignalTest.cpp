// SIGTERM and SIGINT stop a run as a quit does: exit code 0, the summary printed and the store's
// last frame saved.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace sl::test {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The value the store's file holds for key, or "" when it has none.
std::string Stored(const fs::path& store, const std::string& key) {
  std::string value;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &q, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(q) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    }
    sqlite3_finalize(q);
  }
  sqlite3_close_v2(db);
  return value;
}

TEST(StopSignal, EndsTheRunAsAQuitDoes) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    const fs::path dir = fs::temp_directory_path() / ("scopeline-stop-" + std::to_string(signal));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string out = (dir / "out.txt").string();
    const std::string data = (dir / "data").string();
    std::vector<std::string> args = {SCOPELINE_EXE, "--headless", "--data-dir", data, "--summary",
                                     "--max-seconds", "100000"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, SCOPELINE_EXE, &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    // Running: past the start-up scene's first-run set-up, which saves the store.
    for (int i = 0; i < 600 && Read(out).find("First Time Opening") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(Read(out).find("First Time Opening"), std::string::npos) << Read(out);
    ASSERT_EQ(kill(pid, signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(Read(out).find("\"frames\":"), std::string::npos) << Read(out);
    // (Before the store is read: a reader of a store in log mode makes a log.)
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.db-wal")) << "the log is folded in at quit";
    EXPECT_EQ(Stored(dir / "data" / "prefs.db", "FIRSTTIMEOPENING"), "0");
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace sl::test
