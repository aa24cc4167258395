#pragma once
// Builds game objects from scene and template files. A load runs in two passes: the first
// creates every object and component (templates included) and collects the ids; the second
// sets the fields, so references resolve wherever their targets are in the file. Nothing is
// activated until both passes succeed: the loaded roots are held inactive, then set to their
// own active flags in file order, which runs Awake and OnEnable with every field in place.
// On any error the built objects are destroyed again and nothing is left behind.
//
// Scene file: {"objects": [object, ...]}
// Object:     {"id": "crate1", "name": "Crate", "tag": "Cover", "layer": "Default" | 8,
//              "active": true, "transform": {"position": [x,y,z], "rotation": [x,y,z] (Euler
//              degrees) | [x,y,z,w], "scale": [x,y,z]},
//              "components": [{"type": "BoxCollider", "id": "box", "enabled": true,
//                              "fields": {"size": [1,1,1]}}],
//              "children": [object, ...]}
// Placement:  {"template": "prefabs/Crate.json", "id": ..., "name": ..., "transform": ...,
//              "components": [...], "children": [...],
//              "overrides": {"Lid/Hinge": {"active": false, "HingeJoint": {"angle": 30}}}}
//   where each override key is a child path below the placed root ("" for the root itself).
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentScope.h"
#include "engine/content/ContentValue.h"

namespace sl {

class AssetCache;
class ContentContext;
class ContentDocument;
class Component;
class GameObject;
class Object;
class Template;
class Transform;

class ContentLoader {
 public:
  // activate false builds and checks without running any lifecycle callback (the objects stay
  // inactive; the caller destroys them).
  ContentLoader(AssetCache& assets, std::vector<ContentError>& errors, bool activate = true);
  ~ContentLoader();
  ContentLoader(const ContentLoader&) = delete;
  ContentLoader& operator=(const ContentLoader&) = delete;

  // Builds the scene file at a content path into the active scene; false after errors.
  bool LoadScene(const std::string& path);
  // The same from a parsed document read from `path`.
  bool LoadScene(std::shared_ptr<const ContentDocument> doc, const std::string& path);
  // A new instance of a template under parent; nullptr after errors. prepare, when given, runs
  // on the built root just before it is activated (to place it).
  GameObject* Instantiate(const Template& tmpl, Transform* parent,
                          const std::function<void(GameObject*)>& prepare = nullptr);

  // The roots this loader built, in file order.
  const std::vector<GameObject*>& roots() const { return roots_; }

 private:
  struct Job;
  // Where a definition sits: its file (and the document that keeps it), the path of its
  // parent object and the ids it may use.
  struct Site {
    std::shared_ptr<const ContentDocument> doc;
    std::string file;
    std::string parentPath;
    ContentScope* scope;
  };
  GameObject* Build(const ContentValue& v, Transform* parent, const Site& site, int depth);
  GameObject* Place(const ContentValue& v, Transform* parent, const Site& site, int depth);
  // Sets name, tag, layer, active or transform; false when key is none of them.
  bool Property(const std::string& key, const ContentValue& v, GameObject* go, ContentContext& ctx);
  void SetTransform(const ContentValue& v, GameObject* go, ContentContext& ctx);
  void RegisterId(const ContentValue& id, ContentTarget target, ContentScope& scope, ContentContext& ctx);
  void Components(const ContentValue& list, GameObject* go, const Site& site, const std::string& path,
                  ContentContext& ctx);
  void Children(const ContentValue& list, GameObject* go, const Site& site, const std::string& path, int depth,
                ContentContext& ctx);
  void Overrides(const ContentValue& map, GameObject* root, const Site& site, const std::string& path,
                 ContentContext& ctx);
  void Begin();
  void RunJobs();
  bool Finish(std::size_t errorsBefore, const std::function<void(GameObject*)>& prepare);
  bool Stopped() const;

  AssetCache& assets_;
  std::vector<ContentError>& errors_;
  bool activate_;
  std::vector<std::unique_ptr<ContentScope>> scopes_;
  std::vector<Job> jobs_;
  std::vector<GameObject*> roots_;
  std::unordered_map<GameObject*, bool> rootActive_;  // the active flag each held root gets
  std::vector<std::string> templateStack_;
  int objects_ = 0;
  bool stopped_ = false;
};

}  // namespace sl
