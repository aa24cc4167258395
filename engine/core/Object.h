#pragma once
// The base of every scene object and component: a name, a stable instance id for the run,
// and a liveness cell that weak handles (ObjectRef) read.
#include <memory>
#include <string>

namespace sl {

class GameObject;
class TypeInfo;
class Transform;
struct Vector3;
struct Quaternion;

// Shared between an object and the weak handles to it; cleared when the object dies.
struct ObjectCell {
  class Object* object = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  virtual void SetName(const std::string& n) { name_ = n; }
  // Stable for the run, unique among live and dead objects.
  int GetInstanceID() const { return id_; }
  int GetHashCode() const { return id_; }
  // True once Destroy has been asked for (the object lives until the end of the frame).
  bool destroyRequested() const { return destroyRequested_; }

  const std::shared_ptr<ObjectCell>& cell() const { return cell_; }
  // The reflected type of this object (fields, named methods).
  virtual const TypeInfo& GetType() const;

  // Destroys a game object (with its children) or a component at the end of the frame, or after a delay.
  static void Destroy(Object* obj, float delay = 0.0f);
  // Destroys at once; for tools and tests, never during a callback of the object itself.
  static void DestroyImmediate(Object* obj);
  // A copy of the object tree, active as the original, Awake/OnEnable run before it returns.
  static GameObject* Instantiate(const GameObject* original);
  static GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
  static GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent = nullptr);
  // Keeps a root object alive across scene loads.
  static void DontDestroyOnLoad(Object* obj);

 protected:
  std::string name_;

 private:
  friend class World;
  int id_;
  bool destroyRequested_ = false;
  std::shared_ptr<ObjectCell> cell_;
};

}  // namespace sl
