/*
 * A static front over the current World, which holds the build list, builders, loader and
 * handlers. A load by index is first turned into a name, and loads by name go to RequestLoad, with
 * an operation object when the caller wants to follow progress.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace sl {

void SceneManager::SetBuildList(const std::vector<std::string>& names) { World::Current().buildList = names; }
const std::vector<std::string>& SceneManager::buildList() { return World::Current().buildList; }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(World::Current().buildList.size()); }

std::string SceneManager::GetSceneNameByBuildIndex(int index) {
  auto& l = World::Current().buildList;
  // The sign is tested first, so a negative index never reaches the cast to size_t.
  if (index < 0 || index >= static_cast<int>(l.size())) return "";
  return l[static_cast<size_t>(index)];
}

int SceneManager::GetBuildIndexByName(const std::string& name) {
  auto& l = World::Current().buildList;
  // A name listed twice yields its lowest index.
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == name) return static_cast<int>(i);
  return -1;
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
  // Registering the same name again replaces the earlier builder.
  World::Current().builders[name] = std::move(builder);
}

void SceneManager::SetLoader(Loader loader) { World::Current().loader = std::move(loader); }

// Returned by value, so a wrapper can keep it after SetLoader replaces the stored one.
SceneManager::Loader SceneManager::loader() { return World::Current().loader; }

void SceneManager::SetLoadFailedHandler(LoadFailedHandler handler) { World::Current().loadFailed = std::move(handler); }

void SceneManager::LoadScene(const std::string& name) { World::Current().RequestLoad(name, nullptr); }

void SceneManager::LoadScene(int buildIndex) {
  std::string name = GetSceneNameByBuildIndex(buildIndex);
  // An index out of range and a list entry with an empty name both end here, and no load is
  // requested.
  if (name.empty()) {
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " is not in the scene list.");
    // The handler is optional, hence the test. For index 7 it receives "build index 7".
    if (auto& failed = World::Current().loadFailed) failed("build index " + std::to_string(buildIndex));
    return;
  }
  LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  // The request and the caller share this one operation; LoadScene passes nullptr in its place.
  World::Current().RequestLoad(name, op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  std::string name = GetSceneNameByBuildIndex(buildIndex);
  if (name.empty()) {
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " is not in the scene list.");
    if (auto& failed = World::Current().loadFailed) failed("build index " + std::to_string(buildIndex));
    // No operation exists for a bad index, so callers must check for null before using the result.
    return nullptr;
  }
  return LoadSceneAsync(name);
}

void SceneManager::SetAsyncLoadSeconds(float seconds) { World::Current().asyncLoadSeconds = seconds; }

Scene& SceneManager::GetActiveScene() { return World::Current().activeScene(); }

// The returned id is what RemoveSceneLoaded needs, so keep it if the callback must be removed
// later.
int SceneManager::AddSceneLoaded(std::function<void(Scene&)> fn) { return World::Current().AddSceneLoaded(std::move(fn)); }
void SceneManager::RemoveSceneLoaded(int id) { World::Current().RemoveSceneLoaded(id); }

}  // namespace sl
