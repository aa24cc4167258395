#pragma once
// The content folder of the game: the scene list, the scene loader and the content check.
//   content/scenes/index.json  {"scenes": ["Menu", "Game"], "layers": {"Enemy": 8}}
//   content/scenes/<name>.json scene files; content/prefabs/ templates; other folders assets.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"

namespace sl {

class GameObject;
class Template;
class Transform;

// What a content check looked at and what it found.
struct ContentReport {
  std::vector<ContentError> errors;
  int scenes = 0;
  int templates = 0;
  int assets = 0;
  int files = 0;  // JSON files read
  bool ok() const { return errors.empty(); }
};

class Content {
 public:
  // Uses dir as the content folder: reads the scene list and layer names from
  // scenes/index.json and makes SceneManager build scenes from scenes/<name>.json. False, with
  // the errors logged, when the index is broken (scenes made in code still load). The scene
  // list belongs to the running Application: call it once one exists.
  static bool Install(const std::string& contentDir);
  // Builds scene <name> from the content folder into the active scene (the scene loader);
  // false with the errors logged.
  static bool LoadScene(const std::string& name);
  // Loads every scene, template and asset of dir without running any game code, and returns
  // every error found.
  static ContentReport Check(const std::string& contentDir);

  // The template at a content path (shared, read once); nullptr with the error logged.
  static std::shared_ptr<Template> LoadTemplate(const std::string& path);
  // A new instance of the template at a content path; nullptr with the errors logged.
  static GameObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr);

  // Scene names are 1-100 bytes of letters, digits, spaces, '_' and '-'.
  static bool ValidSceneName(const std::string& name);
};

}  // namespace sl
