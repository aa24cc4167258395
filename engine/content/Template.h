#pragma once
// A template file (an object tree in content/prefabs/): placed in scenes by
// {"template": "prefabs/Crate.json", ...} and instantiated at run time. Fields of type
// std::shared_ptr<Template> hold one by path; the file is read once and every instance is
// built from it afresh, with its own objects and references.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentValue.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sl {

class ContentDocument;
class GameObject;
class Transform;

class Template {
 public:
  Template(std::string path, std::shared_ptr<const ContentDocument> doc);

  // The content path, e.g. "prefabs/Crate.json".
  const std::string& path() const { return path_; }
  // The root object's definition.
  ContentValue root() const;
  const std::shared_ptr<const ContentDocument>& document() const { return doc_; }

  // A new instance under parent (none: a root of the active scene), with its Awake and OnEnable
  // run before it returns; nullptr, with the errors logged, when the template is broken.
  GameObject* Instantiate(Transform* parent = nullptr) const;
  GameObject* Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) const;
  // The same, with the errors returned instead of logged.
  GameObject* Instantiate(Transform* parent, std::vector<ContentError>& errors) const;

 private:
  std::string path_;
  std::shared_ptr<const ContentDocument> doc_;
};

}  // namespace sl
