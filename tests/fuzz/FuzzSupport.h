#pragma once
// Shared by the fuzz targets: a scratch folder per process (memory-backed when there is one)
// and a check that stops the run where a rule is broken.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace sl::fuzz {

// "<base>/scopeline-fuzz-<name>-<pid>", made empty; folders of ended runs are removed first,
// since libFuzzer ends without running destructors.
inline std::string ScratchDir(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  const std::string prefix = "scopeline-fuzz-" + name + "-";
  for (auto& e : fs::directory_iterator(base, ec)) {
    std::string entry = e.path().filename().string();
    if (entry.rfind(prefix, 0) != 0) continue;
    std::string pid = entry.substr(prefix.size());
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (!fs::exists("/proc/" + pid, ec)) fs::remove_all(e.path(), ec);
  }
  fs::path dir = base / (prefix + std::to_string(getpid()));
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  return dir.string();
}

// A broken rule is a crash libFuzzer keeps the input of.
inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace sl::fuzz
