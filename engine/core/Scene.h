#pragma once
// A loaded scene: its name, build index and root objects in creation order.
#include <string>
#include <vector>

namespace sl {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

  const std::string& name() const { return name_; }
  // -1 for scenes outside the scene list (the persistent scene, scenes built in code).
  int buildIndex() const { return buildIndex_; }
  // False while it is being replaced, and for a scene whose load failed.
  bool isLoaded() const { return loaded_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const;

 private:
  friend class World;
  std::string name_;
  int buildIndex_;
  bool loaded_ = true;
};

}  // namespace sl
