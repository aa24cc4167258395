/*
 * Keeps controller load results in one static map, keyed by the path Resolve normalises. The
 * two-argument Load fills the map, failures included, and the one-argument Load wraps it to add
 * logging. An entry stays until Clear, so a changed or repaired file is not read again before
 * that.
 */
#include "engine/animation/AnimatorControllerCache.h"

#include <filesystem>
#include <unordered_map>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Debug.h"
#include "engine/core/Paths.h"

namespace sl {

namespace {
struct Entry {
  std::shared_ptr<const AnimatorController> controller;
  std::string error;
};
std::unordered_map<std::string, Entry>& Entries() {
  static std::unordered_map<std::string, Entry> entries;
  return entries;
}
}  // namespace

std::string AnimatorControllerCache::Resolve(const std::string& path) {
  std::filesystem::path p(path);
  if (p.is_relative()) p = std::filesystem::path(Paths::ContentDir()) / p;
  // "a/../b.json" and "b.json" give one key; the step works on the text alone and does not consult
  // the disk.
  return p.lexically_normal().generic_string();
}

std::shared_ptr<const AnimatorController> AnimatorControllerCache::Load(const std::string& path, std::string* error) {
  const std::string key = Resolve(path);
  auto it = Entries().find(key);
  if (it == Entries().end()) {
    Entry e;
    e.controller = AnimatorController::LoadFile(key, &e.error);
    it = Entries().emplace(key, std::move(e)).first;
  }
  if (!it->second.controller && error) *error = it->second.error;
  return it->second.controller;
}

std::shared_ptr<const AnimatorController> AnimatorControllerCache::Load(const std::string& path) {
  const std::string key = Resolve(path);
  // Looked up before the load below, which stores the key even on failure.
  bool known = Entries().count(key) > 0;
  std::string error;
  auto c = Load(path, &error);
  if (!c && !known) Debug::LogError(error);
  return c;
}

void AnimatorControllerCache::Clear() { Entries().clear(); }

size_t AnimatorControllerCache::size() { return Entries().size(); }

}  // namespace sl
