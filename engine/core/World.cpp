/*
 * Owns the game objects and drives their components' lifecycle. New components are tracked in one
 * array, and a list of indices per phase says which of them to call; the Run functions walk those
 * lists. Destroy queues its target, and EndOfFrame carries the destruction out and then starts at
 * most one scene load. Destroyed entries leave null holes, so indices stay valid until Compact
 * closes the gaps and rebuilds the lists. Callbacks can create, disable or destroy objects in the
 * middle of these steps, which is why the code holds weak references and tests state again after
 * calling them.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace sl {

World::World()
    : active_(std::make_unique<Scene>("Untitled", -1)), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

World::~World() { Clear(); }

World& World::Current() {
  if (!Application::exists()) {
    std::fputs("fatal: no Application exists; create one before making scene objects\n", stderr);
    std::abort();
  }
  return Application::instance().world();
}

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
  auto go = std::make_unique<GameObject>();
  GameObject* raw = go.get();
  raw->name_ = name;
  raw->scene_ = parent ? parent->gameObject()->scene_ : active_.get();
  raw->worldIndex_ = objects_.size();
  objects_.push_back(std::move(go));
  auto t = std::make_unique<Transform>();
  raw->transform_ = t.get();
  t->gameObject_ = raw;
  // Marked as awoken by hand, because transforms are left out of tracking and of the lifecycle
  // callbacks here.
  t->awoken_ = true;
  raw->components_.push_back(std::move(t));
  if (parent) {
    raw->transform_->SetParent(parent, false);  // also takes the parent's active state
  }
  return raw;
}

std::vector<GameObject*> World::Objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (o) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> World::RootsOf(const Scene* scene) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o && o->scene_ == scene && !o->transform_->parent() && !o->destroyRequested()) out.push_back(o.get());
  return out;
}

// Enters the component in every phase list without asking what it implements; RunPhase drops it
// from a list on the first pass that finds it does not belong. Calls within a phase thus follow
// the order of tracking.
void World::Track(Component* c) {
  c->worldIndex_ = components_.size();
  const auto index = static_cast<uint32_t>(components_.size());
  components_.push_back(c);
  for (PhaseList* list : {&startList_, &fixedList_, &updateList_, &lateList_, &guiList_}) list->push_back(index);
}

// Needs components_ free of holes, since entries are dereferenced unchecked. Walking in ascending
// order keeps the call order of the old lists.
void World::RebuildPhaseLists() {
  for (PhaseList* list : {&startList_, &fixedList_, &updateList_, &lateList_, &guiList_}) list->clear();
  for (size_t i = 0; i < components_.size(); ++i) {
    const Component* c = components_[i];
    const auto index = static_cast<uint32_t>(i);
    if (!c->started_) startList_.push_back(index);
    if (c->hasFixedUpdate_) fixedList_.push_back(index);
    if (c->hasUpdate_) updateList_.push_back(index);
    if (c->hasLateUpdate_) lateList_.push_back(index);
    if (c->hasOnGUI_) guiList_.push_back(index);
  }
}

// Calls the listed components that pass keep, and packs the list in the same walk: with [4, 7, 9],
// destroying 7 during its call leaves [4, 9], followed by whatever was added meanwhile. Indices
// are used throughout, as a call may add components and move the storage of both vectors.
template <class Keep, class Call>
void World::RunPhase(PhaseList& list, Keep keep, Call call) {
  // Components made during the pass join the list behind n and wait for the next frame.
  const size_t n = list.size();
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t index = list[i];
    Component* c = components_[index];
    if (c && keep(c)) call(c);
    // The call may have destroyed the component or found it has nothing to do in this phase.
    c = components_[index];
    if (c && keep(c)) list[kept++] = index;
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(n));
}

void World::Register(Component* c) {
  if (dynamic_cast<Transform*>(c)) return;
  Track(c);
  GameObject* go = c->gameObject_;
  if (go->activeInHierarchy_) {
    CallAwake(c);
    // Awake may have disabled, deactivated or destroyed the component, so its state is read again.
    if (c->enabled_ && go->activeInHierarchy_ && !c->destroyRequested()) CallEnable(c);
  }
}

void World::CallAwake(Component* c) {
  if (c->awoken_) return;
  // Set before the callback, so an activation change made inside Awake cannot run it twice.
  c->awoken_ = true;
  c->Awake();
}

void World::CallEnable(Component* c) {
  if (c->onEnableCalled_) return;
  c->onEnableCalled_ = true;
  c->OnEnable();
}

// Pairs with CallEnable through onEnableCalled_: OnDisable runs only after an OnEnable, however
// often the state flips.
void World::CallDisable(Component* c) {
  if (!c->onEnableCalled_) return;
  c->onEnableCalled_ = false;
  c->OnDisable();
}

void World::OnActiveChanged(GameObject* go, bool nowActive) {
  // Weak references, because a callback may destroy or add components of this object while the
  // loop runs.
  std::vector<ObjectRef<Component>> comps;
  for (auto& c : go->components_)
    if (c.get() != go->transform_) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c || c->destroyRequested()) continue;
    if (nowActive) {
      if (!go->activeInHierarchy_) break;  // deactivated again by a callback
      CallAwake(c);
      if (c->enabled_ && go->activeInHierarchy_) CallEnable(c);
    } else {
      // Deactivation ends the sequences but leaves delayed calls in place; destruction cancels
      // those as well.
      scheduler_.StopAll(c);
      CallDisable(c);
    }
  }
}

void World::ComponentEnabledChanged(Component* c) {
  GameObject* go = c->gameObject_;
  // Before Awake nothing happens here; Register or OnActiveChanged reads enabled_ when the object
  // is active.
  if (!go->activeInHierarchy_ || !c->awoken_ || c->destroyRequested()) return;
  if (c->enabled_) CallEnable(c);
  else CallDisable(c);
}

// Goes parent before child, since a child derives its activeInHierarchy_ from its parent's.
void World::Awaken(GameObject* go) {
  Transform* p = go->transform_->parent();
  go->activeInHierarchy_ = go->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
  if (go->activeInHierarchy_) OnActiveChanged(go, true);
  std::vector<Transform*> kids = go->transform_->children();
  for (Transform* k : kids) Awaken(k->gameObject());
}

bool World::Runs(const Component* c) { return c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_; }

void World::RunFixedUpdate() {
  RunPhase(fixedList_, [](Component* c) { return c->hasFixedUpdate_; },
           [](Component* c) {
             if (Runs(c)) c->FixedUpdate();
           });
}

// Runs the pending starts before the updates, so a component can get both in the same frame. One
// that is disabled or inactive stays on the start list until it can start; one created during a
// Start is already on the update list, but Runs holds it back because started_ is still false.
void World::RunStartAndUpdate() {
  RunPhase(startList_, [](Component* c) { return !c->started_; },
           [](Component* c) {
             if (!c->enabled_ || !c->gameObject_->activeInHierarchy_) return;
             c->started_ = true;
             c->Start();
           });
  RunPhase(updateList_, [](Component* c) { return c->hasUpdate_; },
           [](Component* c) {
             if (Runs(c)) c->Update();
           });
}

void World::RunLateUpdate() {
  RunPhase(lateList_, [](Component* c) { return c->hasLateUpdate_; },
           [](Component* c) {
             if (Runs(c)) c->LateUpdate();
           });
}

void World::RunOnGUI() {
  RunPhase(guiList_, [](Component* c) { return c->hasOnGUI_; },
           [](Component* c) {
             if (Runs(c)) c->OnGUI();
           });
}

void World::ForEachActiveComponent(const std::function<void(Component*)>& fn) {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->enabled_ && c->gameObject_->activeInHierarchy_) fn(c);
  }
}

void World::Destroy(Object* obj, float delay) {
  if (!obj || obj->destroyRequested_) return;
  if (dynamic_cast<Transform*>(obj)) {
    Debug::LogError("Destroying the transform of \"" + obj->name() + "\" is not permitted; destroy the object.");
    return;
  }
  // The object is not flagged yet, so it goes on working and can be destroyed sooner by another
  // call.
  if (delay > 0.0f) {
    timedDestroys_.push_back({obj, Time::timeAsDouble + static_cast<double>(delay)});
    return;
  }
  obj->destroyRequested_ = true;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    // Children go with the parent.
    std::vector<Transform*> stack(go->transform_->children().begin(), go->transform_->children().end());
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      // Flagged but not queued: DestroyObjectTree reaches the children from the parent, and a
      // later Destroy on one returns early.
      t->gameObject_->destroyRequested_ = true;
      stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
  }
  destroyQueue_.push_back(obj);
}

// Works at once, even in the middle of a phase pass: the slot in components_ becomes null and
// RunPhase skips it.
void World::DestroyImmediate(Object* obj) {
  if (!obj || dynamic_cast<Transform*>(obj)) return;
  obj->destroyRequested_ = true;
  DestroyNow(obj);
}

void World::DestroyObjectTree(GameObject* go) {
  // OnDisable for the whole tree, then OnDestroy, then free children before parents.
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    tree.push_back(g);
    // Pushed in reverse so that they pop in sibling order, parents ahead of children.
    for (auto it = g->transform_->children().rbegin(); it != g->transform_->children().rend(); ++it)
      stack.push_back((*it)->gameObject_);
  }
  std::vector<ObjectRef<Component>> comps;
  for (GameObject* g : tree) {
    g->destroyRequested_ = true;
    for (auto& c : g->components_)
      if (c.get() != g->transform_) comps.emplace_back(c.get());
  }
  for (auto& ref : comps)
    if (Component* c = ref.get()) {
      scheduler_.StopAll(c);
      scheduler_.CancelInvoke(c);
      CallDisable(c);
    }
  for (auto& ref : comps)
    if (Component* c = ref.get(); c && c->awoken_) {
      // A component that never awoke gets no OnDestroy, and clearing the flag first prevents a
      // second one.
      c->awoken_ = false;
      c->OnDestroy();
    }
  // Objects made by OnDestroy under this tree are freed with it.
  if (go->transform_->parent()) std::erase(go->transform_->parent()->children_, go->transform_);
  go->transform_->parent_ = nullptr;
  std::vector<GameObject*> doomed;
  // The tree is walked again, as the callbacks may have added or removed objects since the first
  // walk.
  stack = {go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    doomed.push_back(g);
    for (Transform* t : g->transform_->children()) stack.push_back(t->gameObject_);
  }
  for (GameObject* g : doomed) {
    for (auto& c : g->components_) {
      if (c.get() != g->transform_ && c->worldIndex_ < components_.size() && components_[c->worldIndex_] == c.get())
        components_[c->worldIndex_] = nullptr;
      // Cleared for the whole tree before anything is freed, so weak references read null while
      // destructors run.
      c->cell()->object = nullptr;
      ++holes_;
    }
    g->cell()->object = nullptr;
  }
  for (GameObject* g : doomed) {
    g->transform_->children_.clear();
    g->transform_->parent_ = nullptr;
    objects_[g->worldIndex_].reset();
    ++objectHoles_;
  }
  needsCompact_ = true;
}

void World::DestroyNow(Object* obj) {
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    DestroyObjectTree(go);
    return;
  }
  auto* c = dynamic_cast<Component*>(obj);
  if (!c || !c->gameObject_) return;
  GameObject* go = c->gameObject_;
  scheduler_.StopAll(c);
  scheduler_.CancelInvoke(c);
  CallDisable(c);
  if (c->awoken_) {
    c->awoken_ = false;
    c->OnDestroy();
  }
  if (c->worldIndex_ < components_.size() && components_[c->worldIndex_] == c) components_[c->worldIndex_] = nullptr;
  c->cell()->object = nullptr;
  ++holes_;
  auto it = std::find_if(go->components_.begin(), go->components_.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  // The object owns the component, so this erase frees it; c must not be used after it.
  if (it != go->components_.end()) go->components_.erase(it);
  needsCompact_ = true;
}

void World::Compact() {
  if (!needsCompact_) return;
  // Holes cost a skipped entry per pass; closing them costs a pass over everything, so a few
  // destroyed components wait until they are a good share of the list.
  const size_t holes = holes_ + objectHoles_;
  // Waits only while the holes are few both in number and against the combined size of the two
  // lists. Clearing skips the wait, because Clear loops until objects_ is empty.
  if (holes < kCompactAtHoles && holes * kCompactShare < components_.size() + objects_.size() && !clearing_) return;
  holes_ = objectHoles_ = 0;
  std::erase(components_, nullptr);
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->worldIndex_ = i;
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = i;
  // The stored indices refer to the old positions, so Compact must not run inside a phase pass.
  RebuildPhaseLists();
  needsCompact_ = false;
}

void World::EndOfFrame() {
  // Timed destroys that are due.
  for (auto& t : timedDestroys_)
    if (t.due <= Time::timeAsDouble) {
      if (Object* o = t.target.get()) {
        // The empty target marks the entry for the erase below, which also removes entries whose
        // object died earlier.
        t.target.reset();
        Destroy(o, 0.0f);
      }
    }
  std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.target; });

  // Destruction may queue more destruction (OnDestroy handlers): drain until empty.
  while (!destroyQueue_.empty()) {
    std::vector<Object*> batch;
    batch.swap(destroyQueue_);
    // Taken for the whole batch before the first destruction: when an object and then one of its
    // components are queued, destroying the object frees the component and its reference reads
    // null.
    std::vector<ObjectRef<Object>> refs(batch.begin(), batch.end());
    for (auto& r : refs)
      if (Object* o = r.get()) DestroyNow(o);
  }
  Compact();

  if (!loads_.empty()) {
    PendingLoad& first = loads_.front();
    if (!first.op || first.op->activating_) {
      // Copied and removed before loading, since callbacks in LoadNow may request loads and change
      // loads_.
      PendingLoad load = first;
      loads_.erase(loads_.begin());
      bool loaded = LoadNow(load.name);
      if (load.op) {
        load.op->progress_ = 1.0f;
        load.op->done_ = true;
        load.op->failed_ = !loaded;
      }
      if (!loaded && loadFailed) loadFailed(load.name);
    }
  }
}

void World::RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op) {
  if (!op) {
    // A synchronous load replaces any other synchronous load asked for this frame.
    std::erase_if(loads_, [](const PendingLoad& l) { return !l.op; });
    // Placed at the front, ahead of asynchronous loads that are still waiting.
    loads_.insert(loads_.begin(), {name, nullptr});
    return;
  }
  loads_.push_back({name, std::move(op)});
}

// Only the front load makes progress. With asyncLoadSeconds 2, one elapsed second gives 0.45;
// progress stops at 0.9 until EndOfFrame has run the load and sets 1. While allowSceneActivation
// is false the load waits there and holds back the asynchronous ones behind it.
void World::AdvanceLoads(float unscaledDt) {
  if (loads_.empty() || !loads_.front().op) return;
  AsyncOperation& op = *loads_.front().op;
  op.elapsed_ += unscaledDt;
  float p = asyncLoadSeconds > 0.0f ? 0.9f * op.elapsed_ / asyncLoadSeconds : 0.9f;
  op.progress_ = std::min(0.9f, p);
  if (op.progress_ >= 0.9f && op.allowSceneActivation) op.activating_ = true;
}

SceneManager::Builder* World::FindBuilder(const std::string& name) {
  auto it = builders.find(name);
  return it == builders.end() ? nullptr : &it->second;
}

bool World::LoadNow(const std::string& name) {
  // Unload the active scene's objects; the persistent ones stay.
  std::vector<ObjectRef<GameObject>> roots;
  for (GameObject* g : RootsOf(active_.get())) roots.emplace_back(g);
  for (auto& r : roots)
    if (GameObject* g = r.get()) DestroyObjectTree(g);
  // Objects destroyed but still queued are gone now.
  destroyQueue_.clear();
  Compact();
  active_->loaded_ = false;
  int index = -1;
  for (size_t i = 0; i < buildList.size(); ++i)
    if (buildList[i] == name) index = static_cast<int>(i);
  auto scene = std::make_unique<Scene>(name, index);
  // Kept until the function returns, because objects may still hold a pointer to it.
  std::unique_ptr<Scene> old = std::move(active_);
  active_ = std::move(scene);
  bool ok = false;
  // A registered builder takes precedence over the general loader. On failure the new scene stays
  // active with loaded_ false, and the listeners are still told.
  if (auto* b = FindBuilder(name)) {
    ok = (*b)(*active_);
  } else if (loader) {
    ok = loader(name, *active_);
  } else {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings.");
  }
  // A scene that failed to load says so to everyone who sees it loaded.
  active_->loaded_ = ok;
  // Objects that still point at the old scene (none should) move to the new one.
  for (auto& o : objects_)
    if (o && o->scene_ == old.get()) o->scene_ = active_.get();
  if (Application::exists()) Application::instance().NotifySceneLoaded(*active_);
  std::vector<std::function<void(Scene&)>> listeners;
  // Copied first, as a listener may add or remove listeners.
  for (auto& [id, fn] : sceneLoaded_) listeners.push_back(fn);
  for (auto& fn : listeners) fn(*active_);
  return ok;
}

// The id is what RemoveSceneLoaded matches, as std::function objects cannot be compared with each
// other.
int World::AddSceneLoaded(std::function<void(Scene&)> fn) {
  int id = nextListener_++;
  sceneLoaded_.emplace_back(id, std::move(fn));
  return id;
}

void World::RemoveSceneLoaded(int id) {
  std::erase_if(sceneLoaded_, [id](const auto& p) { return p.first == id; });
}

void World::DontDestroyOnLoad(Object* obj) {
  GameObject* go = dynamic_cast<GameObject*>(obj);
  if (!go) {
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
  }
  if (!go) return;
  if (go->transform_->parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects (" + go->name() + ").");
    return;
  }
  std::vector<GameObject*> stack{go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // LoadNow collects roots by scene, so changing the scene of the whole tree is what makes it
    // survive.
    g->scene_ = persistent_.get();
    for (Transform* t : g->transform_->children()) stack.push_back(t->gameObject_);
  }
}

// Copies in stages: build the tree, copy the fields, redirect references, place the root, then
// awaken. The map leads from each copied object, transform and component to its copy, and pairs
// lists the components whose fields follow later.
GameObject* World::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original || original->destroyRequested()) return nullptr;
  std::unordered_map<Object*, Object*> map;
  std::vector<std::pair<Component*, const Component*>> pairs;

  // Copies the tree with every object inactive in hierarchy, so no callback runs before the
  // whole copy exists.
  std::function<GameObject*(const GameObject*, Transform*)> copyTree = [&](const GameObject* src, Transform* dstParent) {
    auto go = std::make_unique<GameObject>();
    GameObject* g = go.get();
    g->name_ = src->name_;
    g->tag_ = src->tag_;
    g->layer_ = src->layer_;
    g->activeSelf_ = src->activeSelf_;
    g->activeInHierarchy_ = false;
    g->scene_ = dstParent ? dstParent->gameObject()->scene_ : active_.get();
    g->worldIndex_ = objects_.size();
    objects_.push_back(std::move(go));
    auto t = std::make_unique<Transform>();
    g->transform_ = t.get();
    t->gameObject_ = g;
    t->awoken_ = true;
    t->localPosition_ = src->transform_->localPosition_;
    t->localRotation_ = src->transform_->localRotation_;
    t->localScale_ = src->transform_->localScale_;
    g->components_.push_back(std::move(t));
    if (dstParent) {
      // Linked by hand, as SetParent would convert poses and update the active state too early.
      g->transform_->parent_ = dstParent;
      dstParent->children_.push_back(g->transform_);
    }
    map[const_cast<GameObject*>(src)] = g;
    map[src->transform_] = g->transform_;
    for (auto& sc : src->components_) {
      if (sc.get() == src->transform_ || sc->destroyRequested()) continue;
      Object* made = sc->GetType().Create();
      auto* dc = dynamic_cast<Component*>(made);
      if (!dc) {
        delete made;
        Debug::LogError("Instantiate: component " + sc->GetType().name() + " of \"" + src->name_ +
                        "\" cannot be copied (no default constructor or reflection).");
        continue;
      }
      dc->gameObject_ = g;
      g->components_.emplace_back(dc);
      // Track alone, not Register, so Awake does not run before the fields are filled.
      Track(dc);
      map[sc.get()] = dc;
      pairs.emplace_back(dc, sc.get());
    }
    for (Transform* child : src->transform_->children_)
      if (!child->gameObject_->destroyRequested()) copyTree(child->gameObject_, g->transform_);
    return g;
  };

  GameObject* root = copyTree(original, nullptr);
  root->name_ = original->name_ + "(Clone)";
  // Fields: copied from the original, then references into the original tree point at the copy.
  auto remap = [&map](Object* o) -> Object* {
    // A reference to a copied child leads to the child's copy; one to an object outside the tree
    // stays as it is.
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
  };
  for (auto& [dst, src] : pairs) {
    for (const FieldInfo* f : src->GetType().AllFields())
      if (f->copy) f->copy(dst, src);
    for (const FieldInfo* f : src->GetType().AllFields())
      if (f->remap) f->remap(dst, remap);
    dst->CopyFrom(*src);
  }
  // Place the root: the original's world pose unless a parent keeps local values.
  Transform* rt = root->transform_;
  if (parent) {
    if (worldPositionStays) {
      // The copy is still a root here, so its local pose equals its world pose; SetParent then
      // converts it.
      rt->localPosition_ = original->transform_->position();
      rt->localRotation_ = original->transform_->rotation();
      rt->SetParent(parent, true);
    } else {
      rt->SetParent(parent, false);
    }
  } else {
    rt->localPosition_ = original->transform_->position();
    rt->localRotation_ = original->transform_->rotation();
    rt->MarkDirty();
  }
  Awaken(root);
  return root;
}

void World::Clear() {
  clearing_ = true;
  std::vector<ObjectRef<GameObject>> roots;
  for (auto& o : objects_)
    if (o && !o->transform_->parent()) roots.emplace_back(o.get());
  for (auto& r : roots)
    if (GameObject* g = r.get()) DestroyObjectTree(g);
  // Objects made during teardown.
  for (int guard = 0; guard < 8 && !objects_.empty(); ++guard) {
    // Compacted so that objects_ shows whether anything is left; eight rounds at most, in case
    // OnDestroy keeps making objects.
    Compact();
    std::vector<ObjectRef<GameObject>> more;
    for (auto& o : objects_)
      if (o && !o->transform_->parent()) more.emplace_back(o.get());
    for (auto& r : more)
      if (GameObject* g = r.get()) DestroyObjectTree(g);
  }
  Compact();
  destroyQueue_.clear();
  timedDestroys_.clear();
  loads_.clear();
  scheduler_.Clear();
  clearing_ = false;
}

}  // namespace sl
