/*
 * Implements a scene object that owns its components, tracks whether it is active, passes named
 * messages on and can be searched for. Components join through Attach, which registers them with
 * the current World. Effective activity combines the object's own flag with its parent's; it is
 * cached and pushed down the tree, and message delivery and the searches read the cached value.
 * The message calls all count receivers through Deliver and log an error when a required one is
 * not found.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"

namespace sl {

void GameObject::Reflect(TypeBuilder<GameObject>& t) {
  t.Field("tag", &GameObject::tag_);
  t.Field("layer", &GameObject::layer_);
}

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  return World::Current().CreateObject(name, parent);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  // The back pointer and the ownership are set before this call, since Awake and OnEnable may run
  // during it and look up sibling components.
  World::Current().Register(raw);
  return raw;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  // Transform is refused because the object already holds its own as the first component.
  if (!type.IsA(TypeOf<Component>()) || &type == &TypeOf<Transform>()) return nullptr;
  Object* obj = type.Create();
  if (!obj) return nullptr;
  return Attach(std::unique_ptr<Component>(static_cast<Component*>(obj)));
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (c->GetType().IsA(type)) return c.get();
  return nullptr;
}

void GameObject::SetLayer(int l) {
  if (layer_ == l) return;
  layer_ = l;
  // transform_ starts out null, so a layer set before it exists notifies nobody.
  if (transform_) transform_->NotifyLayerWatchers();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* p = transform_->parent();
  // A root has no parent to hold it back, so its own flag alone decides.
  UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = activeSelf_ && parentActive;
  // World hears only of a change in the combined result. Under an inactive parent, switching
  // activeSelf_ changes nothing here.
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    World::Current().OnActiveChanged(this, now);
  }
  // The loop walks a copy, so it does not depend on the child list staying the same while World
  // handles a child's change.
  std::vector<Transform*> kids = transform_->children();
  for (Transform* c : kids)
    if (c->gameObject()) c->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
}

int GameObject::Deliver(const std::string& method, const MethodArg& arg) {
  if (!activeInHierarchy_) return 0;
  // Weak references are taken before the first call because a called method may add or destroy
  // components. A destroyed one reads as null and is skipped; one added meanwhile gets no message.
  std::vector<ObjectRef<Component>> targets;
  for (auto& c : components_) targets.emplace_back(c.get());
  int n = 0;
  for (auto& ref : targets) {
    Component* c = ref.get();
    if (!c) continue;
    if (const MethodInfo* m = c->GetType().FindMethod(method)) {
      m->call(c, arg);
      ++n;
    }
  }
  return n;
}

void GameObject::SendMessage(const std::string& method, const MethodArg& arg, SendMessageOptions opt) {
  int n = Deliver(method, arg);
  if (n == 0 && opt == SendMessageOptions::RequireReceiver) {
    Debug::LogError("SendMessage " + method + " has no receiver! (" + name_ + ")");
  }
}

void GameObject::SendMessageUpwards(const std::string& method, const MethodArg& arg, SendMessageOptions opt) {
  int n = 0;
  ObjectRef<Transform> t = transform_;
  while (Transform* cur = t.get()) {
    // The parent is read before delivery, so a method that moves this object elsewhere does not
    // divert the climb.
    ObjectRef<Transform> parent = cur->parent();
    n += cur->gameObject()->Deliver(method, arg);
    t = parent;
  }
  if (n == 0 && opt == SendMessageOptions::RequireReceiver) {
    Debug::LogError("SendMessage " + method + " has no receiver! (" + name_ + ")");
  }
}

namespace {
// Visits an object before its children, depth first. Deliver is private to GameObject, so it comes
// in as a function pointer made inside a member. The children are listed after delivery, so ones
// the method added are included.
int Broadcast(GameObject* go, const std::string& method, const MethodArg& arg, int (*deliver)(GameObject*, const std::string&, const MethodArg&)) {
  int n = deliver(go, method, arg);
  std::vector<ObjectRef<Transform>> kids(go->transform()->children().begin(), go->transform()->children().end());
  for (auto& k : kids)
    if (Transform* t = k.get()) n += Broadcast(t->gameObject(), method, arg, deliver);
  return n;
}
}  // namespace

void GameObject::BroadcastMessage(const std::string& method, const MethodArg& arg, SendMessageOptions opt) {
  int n = Broadcast(this, method, arg, [](GameObject* g, const std::string& m, const MethodArg& a) {
    return g->Deliver(m, a);
  });
  if (n == 0 && opt == SendMessageOptions::RequireReceiver) {
    Debug::LogError("BroadcastMessage " + method + " has no receiver! (" + name_ + ")");
  }
}

GameObject* GameObject::Find(const std::string& name) {
  // Without a slash, the first active object of that name wins. "A/B/C" instead needs an active
  // root "A" and passes "B/C" to its transform's Find; if the result is null or inactive, the
  // search goes on to later roots of that name.
  auto slash = name.find('/');
  for (GameObject* go : World::Current().Objects()) {
    if (!go->activeInHierarchy()) continue;
    if (slash == std::string::npos) {
      if (go->name() == name) return go;
    } else if (!go->transform()->parent() && go->name() == name.substr(0, slash)) {
      Transform* t = go->transform()->Find(name.substr(slash + 1));
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  for (GameObject* go : World::Current().Objects())
    if (go->activeInHierarchy() && go->tag_ == tag) return go;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : World::Current().Objects())
    if (go->activeInHierarchy() && go->tag_ == tag) out.push_back(go);
  return out;
}

// Inactive objects are included, so callers check activity themselves.
std::vector<GameObject*> AllGameObjects() {
  std::vector<GameObject*> out;
  for (GameObject* go : World::Current().Objects())
    out.push_back(go);
  return out;
}

}  // namespace sl
