#pragma once
// Everything alive in the run: the active and persistent scenes, their objects, the ordered
// component lists the frame loop calls, the scheduler and the end-of-frame destroy queue.
// Engine rooms use it; game code reaches it only through Object, GameObject and SceneManager.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"

namespace sl {

class World {
 public:
  World();
  ~World();

  static World& Current();

  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  Scheduler& scheduler() { return scheduler_; }

  GameObject* CreateObject(const std::string& name, Transform* parent);
  std::vector<GameObject*> Objects() const;  // live, in creation order
  size_t objectCount() const { return objects_.size() - objectHoles_; }
  std::vector<GameObject*> RootsOf(const Scene* scene) const;

  // Frame phases.
  void RunFixedUpdate();
  void RunStartAndUpdate();
  void RunLateUpdate();
  void RunOnGUI();
  void RunScheduler(double time, double unscaled, int frame) { scheduler_.Run(time, unscaled, frame); }
  // Deferred destruction, due timed destroys and a requested scene change.
  void EndOfFrame();
  // Calls fn for every active-and-enabled component (OnApplicationPause/Quit, custom passes).
  void ForEachActiveComponent(const std::function<void(Component*)>& fn);

  void Destroy(Object* obj, float delay);
  void DestroyImmediate(Object* obj);
  GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays);
  void DontDestroyOnLoad(Object* obj);

  // Scene list and loading.
  SceneManager::Builder* FindBuilder(const std::string& name);
  std::vector<std::string> buildList;
  std::unordered_map<std::string, SceneManager::Builder> builders;
  SceneManager::Loader loader;
  SceneManager::LoadFailedHandler loadFailed;
  float asyncLoadSeconds = 0.1f;
  void RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op);
  int AddSceneLoaded(std::function<void(Scene&)> fn);
  void RemoveSceneLoaded(int id);
  // Advances asynchronous loads by one frame of unscaled time.
  void AdvanceLoads(float unscaledDt);
  // Destroys every object (the persistent ones too); used at quit and between tests.
  void Clear();

  // Internal: lifecycle transitions.
  void Register(Component* c);
  void Awaken(GameObject* go);
  void OnActiveChanged(GameObject* go, bool nowActive);
  void ComponentEnabledChanged(Component* c);
  void CallAwake(Component* c);
  void CallEnable(Component* c);
  void CallDisable(Component* c);

 private:
  void DestroyNow(Object* obj);
  void DestroyObjectTree(GameObject* go);
  void Compact();
  // Replaces the active scene by the scene `name`; false when it did not load (its errors are
  // logged).
  bool LoadNow(const std::string& name);
  // Adds a component to the frame's lists.
  void Track(Component* c);
  // Calls call(c) for each component of a phase list that keep(c) holds for, in creation order,
  // and drops those it no longer holds for after the call (started, or no work in the phase).
  using PhaseList = std::vector<uint32_t>;
  template <class Keep, class Call>
  void RunPhase(PhaseList& list, Keep keep, Call call);
  void RebuildPhaseLists();
  // Started, enabled and active: its per-frame callbacks run.
  static bool Runs(const Component* c);

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // non-transform components in creation order
  // Per frame phase, the indices in components_ of the components that may have work in it:
  // not yet started, or not yet known to leave FixedUpdate, Update, LateUpdate or OnGUI empty.
  PhaseList startList_, fixedList_, updateList_, lateList_, guiList_;
  std::vector<Object*> destroyQueue_;
  struct TimedDestroy {
    ObjectRef<Object> target;
    double due;
  };
  std::vector<TimedDestroy> timedDestroys_;
  bool needsCompact_ = false;
  // Entries freed since the lists were last closed up; they are closed up at kCompactAtHoles, or
  // once they are more than 1 in kCompactShare of the entries.
  size_t holes_ = 0;        // in components_
  size_t objectHoles_ = 0;  // in objects_
  static constexpr size_t kCompactAtHoles = 4096;
  static constexpr size_t kCompactShare = 8;
  Scheduler scheduler_;
  struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;  // null for a synchronous load
  };
  std::vector<PendingLoad> loads_;
  std::vector<std::pair<int, std::function<void(Scene&)>>> sceneLoaded_;
  int nextListener_ = 1;
  bool clearing_ = false;
};

}  // namespace sl
