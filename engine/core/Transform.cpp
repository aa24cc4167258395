/*
 * Keeps a local pose per transform and derives the world pose from it on demand. Local setters end
 * in MarkDirty, which flags the subtree, raises versions and queues watchers; world reads go
 * through UpdateWorld, which refreshes ancestors first and caches the result. World-space setters
 * convert into the parent's space and then use the local setters. A clean transform has clean
 * ancestors and a dirty one has dirty descendants, so both walks can stop early.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace sl {

void Transform::Reflect(TypeBuilder<Transform>& t) {
  t.Field("localPosition", &Transform::localPosition_);
  t.Field("localRotation", &Transform::localRotation_);
  t.Field("localScale", &Transform::localScale_);
}

Transform::~Transform() {
  // The watch lists hold raw pointers, so a queued transform has to leave them before its memory
  // goes.
  if (queued_) TransformWatch::DropEverywhere(this);
}

// With a clean parent and three clean leaf children, one move raises each version by 1 and
// changeCount_ by 4; a second move before any world read changes neither.
void Transform::MarkDirty() {
  // A dirty transform has not been looked at since it was marked (a world pose or version() read
  // brings it up to date, and a watcher takes it only up to date), and its descendants are dirty
  // too: the earlier mark told everyone already.
  if (dirty_) return;
  dirty_ = true;
  ++version_;
  ++changeCount_;
  if (watched_) TransformWatch::QueueWatchers(this, TransformChange::Pose);
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::NotifyLayerWatchers() {
  if (watched_) TransformWatch::QueueWatchers(this, TransformChange::Layer);
}

void Transform::UpdateWorld() const {
  if (!dirty_) return;
  if (parent_) {
    // The lines below read the parent's cached fields directly, so the parent must be current
    // first.
    parent_->UpdateWorld();
    worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
    worldPosition_ = parent_->worldMatrix_.MultiplyPoint3x4(localPosition_);
    worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    worldMatrix_ = parent_->worldMatrix_ * Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  } else {
    worldRotation_ = localRotation_;
    worldPosition_ = localPosition_;
    worldScale_ = localScale_;
    worldMatrix_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  }
  dirty_ = false;
}

void Transform::SetParent(Transform* p, bool keepWorld) {
  if (p == parent_ || p == this) return;
  if (p && p->IsChildOf(this)) return;  // no cycles
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = p;
  if (p) p->children_.push_back(this);
  if (keepWorld) {
    if (p) {
      Vector3 ps = p->lossyScale();
      localPosition_ = p->InverseTransformPoint(wp);
      localRotation_ = (p->rotation().Inverse() * wr).normalized();
      // Dividing by the parent's scale undoes it: world 6 under a parent of 2 gives local 3. An
      // axis where the parent is 0 gets 0, avoiding a division by zero.
      localScale_ = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  // MarkDirty returns at once on a dirty transform, so the flag must be clear for the new parent
  // to reach versions, watchers and descendants.
  dirty_ = false;
  MarkDirty();
  if (GameObject* go = gameObject()) {
    go->UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
  }
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// Walks one level per path part: for "A/B" it takes child A with start 0, then child B with start
// 2. The first live match in sibling order wins at each level, with no backtracking, and a missing
// part ends in null.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject() && !c->gameObject()->destroyRequested() && c->gameObject()->name() == part) {
        next = c;
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

// Tests a child, then its whole subtree, before the next sibling, so a deep match under an earlier
// child wins over a later direct child.
Transform* Transform::FindDeep(const std::string& name) const {
  for (Transform* c : children_) {
    if (c->gameObject() && c->gameObject()->name() == name) return c;
    if (Transform* d = c->FindDeep(name)) return d;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform* t) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == t) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  auto& v = parent_->children_;
  std::erase(v, this);
  // Clamped after the removal: with three children two remain, so 0 to 2 are valid and 2 means
  // last.
  i = std::clamp(i, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + i, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = q.normalized();
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}

Vector3 Transform::position() const {
  UpdateWorld();
  return worldPosition_;
}
Quaternion Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}
Vector3 Transform::lossyScale() const {
  UpdateWorld();
  return worldScale_;
}
const Matrix4x4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return worldMatrix_;
}

void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(const Quaternion& q) {
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return localToWorldMatrix().Inverse().MultiplyPoint3x4(p);
}
Vector3 Transform::TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

void Transform::Translate(const Vector3& t, Space space) {
  // Self uses the rotation only, so an object scaled by 2 still moves by t's length in world
  // units.
  SetPosition(position() + (space == Space::Self ? TransformDirection(t) : t));
}

void Transform::Rotate(const Vector3& euler, Space space) {
  Quaternion q = Quaternion::Euler(euler);
  if (space == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
  if (space == Space::Self) SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
  else SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  Quaternion q = Quaternion::AngleAxis(angle, axis);
  // Swings the offset from the point: position (3,0,0) turned 180 degrees about Y at (1,0,0) lands
  // at (-1,0,0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 d = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
  if (d.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

}  // namespace sl
