#pragma once
// The scene list (build index <-> name) and scene loading. Loads happen at the end of the frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace sl {

class SceneManager {
 public:
  // Fills a new, empty active scene with its objects; false when the scene cannot be built.
  using Builder = std::function<bool(Scene& scene)>;
  // Builds a scene by name from content; false with an error logged when it cannot.
  using Loader = std::function<bool(const std::string& name, Scene& scene)>;

  // The scene list in build order.
  static void SetBuildList(const std::vector<std::string>& names);
  static const std::vector<std::string>& buildList();
  static int sceneCountInBuildSettings();
  static std::string GetSceneNameByBuildIndex(int index);
  // -1 when the name is not in the list.
  static int GetBuildIndexByName(const std::string& name);

  // A scene made in code; it takes precedence over the content loader.
  static void RegisterScene(const std::string& name, Builder builder);
  static void SetLoader(Loader loader);
  // The loader in use (empty when none is set), so a caller can wrap it.
  static Loader loader();
  // Called with the scene's name (or "build index N") when a load fails, after its errors were
  // logged; the failed scene is left empty.
  using LoadFailedHandler = std::function<void(const std::string& scene)>;
  static void SetLoadFailedHandler(LoadFailedHandler handler);

  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Seconds (unscaled) an asynchronous load takes to reach 0.9.
  static void SetAsyncLoadSeconds(float seconds);

  static Scene& GetActiveScene();
  // Called after each scene load with the new active scene.
  static int AddSceneLoaded(std::function<void(Scene&)> fn);
  static void RemoveSceneLoaded(int id);
};

}  // namespace sl
