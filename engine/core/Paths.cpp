/*
 * Keeps two process-wide folder strings in function-local statics, built on first use so static
 * initialisation order doesn't matter. The data folder starts empty and is resolved by the first
 * DataDir call unless SetDataDir has given it a path.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace sl {

namespace {
std::string& DataDirRef() {
  static std::string d;
  return d;
}
std::string& ContentDirRef() {
  static std::string d = "content";
  return d;
}
}  // namespace

std::string Paths::ResolveDataDir(const std::string& explicitDir) {
  if (!explicitDir.empty()) return explicitDir;
  // A variable that is set but empty counts as unset, so the search moves on to the next choice.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/scopeline";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/scopeline";
  return "./scopeline-data";
}

const std::string& Paths::DataDir() {
  if (DataDirRef().empty()) SetDataDir(ResolveDataDir(""));
  return DataDirRef();
}

void Paths::SetDataDir(const std::string& dir) {
  DataDirRef() = dir;
  std::error_code ec;
  // The error code form reports failure through ec instead of throwing; the path stays set either
  // way.
  std::filesystem::create_directories(dir, ec);
}

const std::string& Paths::ContentDir() { return ContentDirRef(); }
void Paths::SetContentDir(const std::string& dir) { ContentDirRef() = dir; }
std::string Paths::Content(const std::string& relative) { return ContentDir() + "/" + relative; }
std::string Paths::Data(const std::string& relative) { return DataDir() + "/" + relative; }

}  // namespace sl
