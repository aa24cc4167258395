#pragma once
// Position, rotation and scale in a parent-child hierarchy. Every game object has one.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TransformWatch.h"
#include "engine/math/Matrix4x4.h"

namespace sl {

enum class Space { World, Self };

class Transform final : public Component {
  SL_OBJECT(Transform, Component)

 public:
  Transform() = default;
  ~Transform() override;

  Transform* parent() const { return parent_; }
  // Re-parents; keepWorld keeps the world pose, else the local values are kept.
  void SetParent(Transform* p, bool keepWorld = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path "A/B/C" of children.
  Transform* Find(const std::string& path) const;
  // Any descendant by name, depth first.
  Transform* FindDeep(const std::string& name) const;
  bool IsChildOf(const Transform* t) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsLastSibling();

  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }

  Vector3 forward() const { return rotation() * Vector3::forward; }
  Vector3 right() const { return rotation() * Vector3::right; }
  Vector3 up() const { return rotation() * Vector3::up; }
  void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return rotation().Inverse() * d; }
  Vector3 TransformVector(const Vector3& v) const;

  void Translate(const Vector3& t, Space space = Space::Self);
  void Rotate(const Vector3& euler, Space space = Space::Self);
  void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up);
  void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up);

  // Rises whenever this transform's world pose may have changed (its own or an ancestor's).
  // Reading it brings the world pose up to date, which is what lets a move under a transform
  // that nobody has looked at since it was marked stop there.
  unsigned version() const {
    UpdateWorld();
    return version_;
  }
  // Rises whenever any transform of the run changes; cheap to compare for "anything moved?".
  static unsigned long long changeCount() { return changeCount_; }

 private:
  friend class GameObject;
  friend class World;
  friend class TransformWatch;
  void MarkDirty();
  // Tells the layer watchers that the object's layer changed.
  void NotifyLayerWatchers();
  void UpdateWorld() const;

  // What a move touches, kept together: the hierarchy, the dirty mark, the version and the
  // watchers' bits.
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable bool dirty_ = true;
  uint8_t watched_ = 0;  // channels watching this transform (TransformWatch)
  uint8_t queued_ = 0;   // channels whose list holds it
  unsigned version_ = 0;
  static inline unsigned long long changeCount_ = 0;

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one;

  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_ = Vector3::one;  // the product of the local scales up to the root
  mutable Matrix4x4 worldMatrix_;

  // Per watch channel: the watcher's data, the generation of the channel's holder and the index
  // in its list while queued.
  std::array<void*, TransformWatch::kChannels> watchData_{};
  std::array<uint32_t, TransformWatch::kChannels> watchGeneration_{};
  std::array<uint32_t, TransformWatch::kChannels> watchSlot_{};
};

}  // namespace sl
