#pragma once
// The ids of one content file instance (a scene, or one placement of a template): each id names
// an object or a component of that instance, and each placement's id also names the placed
// template's own scope, so "crate1/lid" is the object "lid" inside the template placed as "crate1".
#include <string>
#include <string_view>
#include <unordered_map>

namespace sl {

class GameObject;
class Component;

// What an id names: an object, or a component (with its object).
struct ContentTarget {
  GameObject* gameObject = nullptr;
  Component* component = nullptr;  // set when the id names a component
};

class ContentScope {
 public:
  // False when the id is taken in this scope.
  bool Add(const std::string& id, ContentTarget target);
  void AddChild(const std::string& id, ContentScope* inner);
  // Resolves "id" or "placement/.../id"; false with error set ("no object with id \"x\"").
  bool Resolve(std::string_view id, ContentTarget& out, std::string& error) const;

  // Ids may not be empty, contain '/' or be longer than 200 bytes.
  static bool ValidId(std::string_view id);

 private:
  std::unordered_map<std::string, ContentTarget> ids_;
  std::unordered_map<std::string, ContentScope*> children_;
};

}  // namespace sl
