#pragma once
// Controllers loaded once per path and shared. Relative paths are inside the content folder.
#include <memory>
#include <string>

namespace sl {

class AnimatorController;

class AnimatorControllerCache {
 public:
  // The controller at `path`; on the first failure logs an error naming the file and the state,
  // and returns nullptr (later calls return nullptr without logging again).
  static std::shared_ptr<const AnimatorController> Load(const std::string& path);
  // The same with the reason handed back instead of logged (nullptr on failure).
  static std::shared_ptr<const AnimatorController> Load(const std::string& path, std::string* error);
  // The file a path resolves to.
  static std::string Resolve(const std::string& path);
  // Forgets every loaded controller (animators keep the ones they hold).
  static void Clear();
  static size_t size();
};

}  // namespace sl
