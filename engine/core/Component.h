#pragma once
// A part of a game object with the lifecycle callbacks the frame loop calls, in this order:
// Awake, OnEnable, Start (before the first Update), FixedUpdate, OnTrigger*, OnCollisionEnter,
// Update, OnAnimatorMove, OnAnimatorIK, LateUpdate, OnGUI, OnDisable, OnDestroy.
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Reflection.h"

namespace sl {

class GameObject;
class Transform;
class Collider;
struct Collision;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class Component : public Object {
  SL_OBJECT(Component, Object)

 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  // A disabled component gets no Start, Update, FixedUpdate, LateUpdate or OnGUI.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Delayed calls of a named method of this component, on scaled time; they still run while
  // the object is inactive.
  void Invoke(const std::string& method, float delay);
  void InvokeRepeating(const std::string& method, float delay, float period);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking(const std::string& method) const;
  bool IsInvoking() const;

  // Timed sequences, run first at once up to their first wait.
  CoroutineHandle StartCoroutine(Coroutine c);
  void StopCoroutine(CoroutineHandle h);
  void StopAllCoroutines();

  // Named messages to this component's object (and ancestors for Upwards).
  void SendMessage(const std::string& method, const MethodArg& arg = {},
                   SendMessageOptions opt = SendMessageOptions::RequireReceiver) const;
  void SendMessageUpwards(const std::string& method, const MethodArg& arg = {},
                          SendMessageOptions opt = SendMessageOptions::RequireReceiver) const;

  // Calls this component's named method; false if it has none of that name.
  bool CallMethod(const std::string& method, const MethodArg& arg = {});

  // Lifecycle callbacks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { hasFixedUpdate_ = false; }
  virtual void Update() { hasUpdate_ = false; }
  virtual void LateUpdate() { hasLateUpdate_ = false; }
  virtual void OnGUI() { hasOnGUI_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* other) { (void)other; }
  virtual void OnTriggerStay(Collider* other) { (void)other; }
  virtual void OnTriggerExit(Collider* other) { (void)other; }
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnAnimatorMove() {}
  virtual void OnAnimatorIK(int layer) { (void)layer; }
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationQuit() {}
  // Copies state that is not a reflected field when the object is instantiated (rarely needed).
  virtual void CopyFrom(const Component& original) { (void)original; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  size_t worldIndex_ = 0;  // slot in the world's component list
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not
  bool hasUpdate_ = true;        // cleared the first time the base no-op runs
  bool hasFixedUpdate_ = true;
  bool hasLateUpdate_ = true;
  bool hasOnGUI_ = true;
};

}  // namespace sl
