#include "engine/animation/RegisterAnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/BodyPart.h"
#include "engine/content/AssetCache.h"
#include "engine/content/ContentContext.h"
#include "engine/content/ContentDocument.h"
#include "engine/content/ContentFieldKinds.h"

namespace sl {

namespace {

// State behaviour fields the controller reader leaves to content (clips, templates, references
// to other assets): set through the field kinds, as scene fields are.
bool LoadBehaviourField(Object* target, const FieldInfo& field, const std::string& json, std::string& error) {
  std::shared_ptr<const ContentDocument> doc = ContentDocument::Parse(json, error);
  if (!doc) return false;
  std::vector<ContentError> errors;
  ContentContext ctx(AssetCache::Main(), errors, "animators");
  ctx.SetDocument(doc);
  if (ctx.SetValue(doc->root(), field.type, field.address(target)) && errors.empty()) return true;
  error = errors.empty() ? "cannot be set" : errors.front().message;
  return false;
}

}  // namespace

void RegisterAnimationTypes() {
  TypeRegistry::Instance().Register<Animator>();
  TypeRegistry::Instance().Register<BodyPart>();
  ContentFieldKinds::RegisterRef<Animator>();  // fields of other components may refer to it
  AnimatorController::SetFieldLoader(LoadBehaviourField);
}

}  // namespace sl
