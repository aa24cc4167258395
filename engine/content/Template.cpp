/*
 * Builds live objects from a parsed document by handing the template to a ContentLoader made for
 * that one call, which works on the main asset cache and collects problems in an error list. The
 * overloads without an errors argument log that list before they return the object.
 */
#include "engine/content/Template.h"

#include "engine/content/AssetCache.h"
#include "engine/content/ContentDocument.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace sl {

Template::Template(std::string path, std::shared_ptr<const ContentDocument> doc)
    : path_(std::move(path)), doc_(std::move(doc)) {}

ContentValue Template::root() const { return doc_ ? doc_->root() : ContentValue(); }

GameObject* Template::Instantiate(Transform* parent, std::vector<ContentError>& errors) const {
  ContentLoader loader(AssetCache::Main(), errors);
  return loader.Instantiate(*this, parent);
}

GameObject* Template::Instantiate(Transform* parent) const {
  std::vector<ContentError> errors;
  GameObject* go = Instantiate(parent, errors);
  for (auto& e : errors) Debug::LogError(e.ToString());
  return go;
}

GameObject* Template::Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent) const {
  std::vector<ContentError> errors;
  ContentLoader loader(AssetCache::Main(), errors);
  // Placement goes in as a callback, because Awake and OnEnable have already run when the loader
  // returns.
  GameObject* go = loader.Instantiate(*this, parent, [&](GameObject* root) {
    root->transform()->SetPositionAndRotation(position, rotation);
  });
  for (auto& e : errors) Debug::LogError(e.ToString());
  return go;
}

}  // namespace sl
