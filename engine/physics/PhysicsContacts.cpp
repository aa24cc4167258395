/*
 * Decides which Bullet objects may touch and turns Bullet's contact manifolds into trigger and
 * collision callbacks. PairAllowed judges whole objects, while ShapesMayTouch judges single shapes
 * inside compounds; both consult the ignored_ set, keyed by collider order. Dispatch collects the
 * current pairs, compares them with pairs_ from the previous call, stores the new list and only
 * then calls components. That order matters because a callback may ignore a pair, and UndoContact
 * then looks it up in pairs_. Bind has to run before calls that use the scene.
 */
#include "engine/physics/PhysicsContacts.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace sl {

namespace {

// Contact points reported per pair and step at most.
constexpr size_t kMaxContacts = 8;

// The contacts Bullet's shape-pair hooks ask (one world at a time).
const PhysicsContacts* gBound = nullptr;

// Reads the velocity saved in the carrying body's record, because by the time contacts are
// reported the live velocity may already include the response. A collider without a body in the
// world counts as still.
Vector3 PreVelocityOf(const ColliderRecord* r) {
  if (r->inBody && r->carrier && r->carrier->inWorld) return FromBt(r->carrier->preVelocity);
  return Vector3::zero;
}

// The objects that hear about a collider's contacts: its own, then its rigidbody's.
std::vector<ObjectRef<Component>> Receivers(Collider* c) {
  std::vector<ObjectRef<Component>> out;
  auto add = [&out](GameObject* go) {
    if (!go || go->destroyRequested()) return;
    // Collects references before a callback runs, so handlers may add or destroy components
    // without upsetting the loop that calls them. The transform is left out as a receiver.
    for (auto& comp : go->components())
      if (comp.get() != go->transform()) out.emplace_back(comp.get());
  };
  add(c->gameObject());
  // The rigidbody's object is added only when it differs from the collider's; otherwise its
  // components would hear each event twice.
  if (Rigidbody* rb = c->attachedRigidbody(); rb && rb->gameObject() != c->gameObject()) add(rb->gameObject());
  return out;
}

bool CanReceive(Component* c) {
  return c && !c->destroyRequested() && c->gameObject() && c->gameObject()->activeInHierarchy() &&
         !c->gameObject()->destroyRequested();
}

enum class TriggerCall { Enter, Stay, Exit };

void DeliverTrigger(TriggerCall call, const ObjectRef<Collider>& self, const ObjectRef<Collider>& other) {
  if (!self || !other) return;
  for (auto& ref : Receivers(self.get())) {
    // Checked again for each receiver, since the previous callback may have destroyed either
    // collider.
    if (!self || !other) return;
    Component* c = ref.get();
    if (!CanReceive(c)) continue;
    switch (call) {
      case TriggerCall::Enter: c->OnTriggerEnter(other.get()); break;
      case TriggerCall::Stay: c->OnTriggerStay(other.get()); break;
      case TriggerCall::Exit: c->OnTriggerExit(other.get()); break;
    }
  }
}

void DeliverCollision(const ObjectRef<Collider>& self, const ObjectRef<Collider>& other,
                      const std::vector<ContactPoint>& contacts, const Vector3& relativeVelocity, bool flip) {
  if (!self || !other) return;
  auto receivers = Receivers(self.get());
  for (auto& ref : receivers) {
    if (!self || !other) return;
    Component* c = ref.get();
    if (!CanReceive(c)) continue;
    // Built anew for each receiver, so one handler's changes to its contact list do not reach the
    // next, and the rigidbody is looked up as it is now.
    Collision col;
    Collider* o = other.get();
    col.collider = o;
    col.gameObject = o->gameObject();
    col.rigidbody = o->attachedRigidbody();
    col.transform = col.rigidbody ? col.rigidbody->transform() : o->transform();
    col.relativeVelocity = relativeVelocity;
    col.contacts.reserve(contacts.size());
    for (const ContactPoint& p : contacts) {
      ContactPoint q = p;
      // Stored normals point towards the pair's first collider, so the second one gets them
      // reversed.
      if (flip) q.normal = q.normal * -1.0f;
      q.thisCollider = self.get();
      q.otherCollider = o;
      col.contacts.push_back(q);
    }
    c->OnCollisionEnter(col);
  }
}

}  // namespace

PhysicsContacts::~PhysicsContacts() {
  // The hooks are global to Bullet. An instance that is no longer the bound one must leave them
  // alone, or it would cut off the one that replaced it.
  if (gBound == this) {
    gBound = nullptr;
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
  }
}

void PhysicsContacts::Bind(PhysicsScene& scene) {
  scene_ = &scene;
  gBound = this;
  gCompoundChildShapePairCallback = &PhysicsContacts::ShapesMayTouch;
  gCompoundCompoundChildShapePairCallback = &PhysicsContacts::ShapesMayTouch;
}

bool PhysicsContacts::ShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
  // Bullet skips a child pair when this returns false. With nothing ignored the answer is true
  // without looking at the shapes.
  if (!gBound || gBound->ignored_.empty()) return true;
  auto* x = static_cast<const ColliderRecord*>(a->getUserPointer());
  auto* y = static_cast<const ColliderRecord*>(b->getUserPointer());
  // A shape without a record cannot be in the ignore list, so it is let through.
  return !x || !y || !gBound->Ignored(x->order, y->order);
}

uint64_t PairKey(int a, int b) {
  // Sorting the two orders gives the same key whichever way round they come: (7, 3) and (3, 7)
  // both put 3 in the upper 32 bits and 7 in the lower.
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// ---- pair rules -----------------------------------------------------------------------------

PhysicsContacts::Side PhysicsContacts::SideOf(const btCollisionObject* o) {
  Side s;
  // The user index tells which record type the user pointer holds, so it must be checked before
  // the cast. A lone collider fills single and a body fills self; IgnoredSides relies on one of
  // them being set.
  if (o->getUserIndex() == kColliderObject) {
    auto* r = static_cast<ColliderRecord*>(o->getUserPointer());
    s.body = r->body;
    s.trigger = r->trigger;
    s.single = r;
  } else {
    auto* b = static_cast<BodyRecord*>(o->getUserPointer());
    s.body = b;
    s.self = b;
    // A body without shapes does not count as dynamic, nor does a kinematic one.
    s.dynamic = !b->kinematic && !b->shapes.empty();
  }
  return s;
}

// True only if every combination of colliders is ignored. For a body with two colliders against a
// wall, ignoring one of them must keep the object pair alive for the other.
bool PhysicsContacts::IgnoredSides(const Side& a, const Side& b) const {
  auto each = [](const Side& s, auto&& fn) {
    if (s.single) return fn(s.single);
    for (ColliderRecord* r : s.self->shapes)
      if (!fn(r)) return false;
    return true;
  };
  // Without this, a body with no shapes would pass the loops below as fully ignored, as there is
  // nothing to disagree.
  if ((!a.single && a.self->shapes.empty()) || (!b.single && b.self->shapes.empty())) return false;
  return each(a, [&](ColliderRecord* x) {
    return each(b, [&](ColliderRecord* y) { return ignored_.count(PairKey(x->order, y->order)) != 0; });
  });
}

bool PhysicsContacts::PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
  Side a = SideOf(o0), b = SideOf(o1);
  // Colliders of one rigidbody do not meet each other, and that includes its triggers.
  if (a.body && a.body == b.body) return false;
  if ((a.self && a.self->shapes.empty()) || (b.self && b.self->shapes.empty())) return false;
  if (a.trigger || b.trigger) {
    // A trigger pair needs a rigidbody on at least one side, and a kinematic one will do. A solid
    // pair needs a dynamic side, so a kinematic body against a static wall is refused, while
    // against a static trigger it is allowed.
    if (!a.body && !b.body) return false;
  } else if (!a.dynamic && !b.dynamic) {
    return false;
  }
  if (!ignored_.empty() && IgnoredSides(a, b)) return false;
  return true;
}

void PhysicsContacts::Ignore(int orderA, int orderB, bool ignore, ColliderRecord* a, ColliderRecord* b) {
  uint64_t key = PairKey(orderA, orderB);
  if (ignore) {
    // Ignoring an already ignored pair changes nothing, so the undo and the refiltering are
    // skipped.
    if (!ignored_.insert(key).second) return;
    // Either record may be null, and then there is no contact to undo; the ignore itself is still
    // kept by order.
    if (a && b) UndoContact(a, b);
    scene_->RefilterPairs();
    return;
  }
  if (ignored_.erase(key) == 0) return;
  // A collider that is part of a body is re-added through its carrier, since the body is what the
  // scene holds for it; others are re-added by themselves.
  for (ColliderRecord* r : {a, b}) {
    if (!r) continue;
    if (r->inBody) {
      if (r->carrier) scene_->ReAdd(r->carrier);
    } else {
      scene_->ReAdd(r);
    }
  }
}

bool PhysicsContacts::Ignored(int orderA, int orderB) const { return ignored_.count(PairKey(orderA, orderB)) != 0; }

void PhysicsContacts::ForgetIgnores(int order) {
  const uint32_t id = static_cast<uint32_t>(order);
  // The order can sit in either half of a key, so both halves are compared.
  std::erase_if(ignored_, [id](uint64_t k) { return static_cast<uint32_t>(k >> 32) == id || static_cast<uint32_t>(k) == id; });
}

void PhysicsContacts::Forget(const ColliderRecord* r) {
  // Drops pairs that point at this record, so no later Dispatch follows it. The rest stay in key
  // order, and a dropped pair gives no TriggerExit from the comparison in Dispatch.
  std::erase_if(pairs_, [r](const Pair& p) { return p.a == r || p.b == r; });
}

// ---- pairs and events -----------------------------------------------------------------------

// The collider of a Bullet object at a contact: a compound child by index, else the nearest child.
ColliderRecord* PhysicsContacts::Resolve(const btCollisionObject* o, int index, const btVector3& point) {
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRecord*>(o->getUserPointer());
  auto* b = static_cast<BodyRecord*>(o->getUserPointer());
  if (b->shapes.empty()) return nullptr;
  if (b->shapes.size() == 1) return b->shapes[0];
  // The index is used only if it fits the shapes list, which must therefore keep the same order as
  // the compound's children.
  if (index >= 0 && index < static_cast<int>(b->shapes.size())) return b->shapes[static_cast<size_t>(index)];
  ColliderRecord* best = b->shapes[0];
  float bestD = 1e30f;
  for (ColliderRecord* r : b->shapes) {
    btVector3 mn, mx;
    r->shape->getAabb(o->getWorldTransform() * r->local, mn, mx);
    // Clamps the point into the child's box, so a point inside has distance 0. On a tie the
    // earlier child wins.
    btVector3 q = point;
    q.setMax(mn);
    q.setMin(mx);
    float d = (q - point).length2();
    if (d < bestD) {
      bestD = d;
      best = r;
    }
  }
  return best;
}

void PhysicsContacts::CollectPairs(std::vector<Pair>& out) {
  // Maps a pair key to its place in out, so contacts from several manifolds, or several children
  // of one body, gather in the same pair.
  std::unordered_map<uint64_t, size_t> index;
  btCollisionDispatcher& dispatcher = scene_->dispatcher();
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int pts = m->getNumContacts();
    // Bullet can keep a manifold without points while two objects are merely near each other, and
    // that is not a contact.
    if (pts == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!o0->getUserPointer() || !o1->getUserPointer()) continue;
    for (int k = 0; k < pts; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ColliderRecord* c0 = Resolve(o0, pt.m_index0, pt.getPositionWorldOnA());
      ColliderRecord* c1 = Resolve(o1, pt.m_index1, pt.getPositionWorldOnB());
      if (!c0 || !c1 || c0 == c1) continue;
      // The collider with the lower order becomes a, matching the key, so a pair keeps its sides
      // from step to step even if Bullet swaps the bodies.
      bool swap = c0->order > c1->order;
      ColliderRecord* a = swap ? c1 : c0;
      ColliderRecord* b = swap ? c0 : c1;
      uint64_t key = PairKey(a->order, b->order);
      auto [it, fresh] = index.try_emplace(key, out.size());
      if (fresh) {
        Pair p;
        p.key = key;
        p.a = a;
        p.b = b;
        p.trigger = a->trigger || b->trigger;
        out.push_back(std::move(p));
      }
      Pair& p = out[it->second];
      // The pair is already recorded by now; only its contact details are skipped, for triggers
      // and beyond the limit.
      if (p.trigger || p.contacts.size() >= kMaxContacts) continue;
      // Bullet's normal points from body1 to body0; a sees it pointing towards itself.
      btVector3 normal = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      ContactPoint cp;
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      cp.normal = FromBt(normal).normalized();
      cp.separation = pt.getDistance();
      p.contacts.push_back(cp);
    }
  }
  // Dispatch walks this list in key order and UndoContact searches it by halves, so both depend on
  // the sort.
  std::sort(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

PhysicsContacts::Event PhysicsContacts::MakeEvent(EventKind k, const Pair& p) {
  Event e;
  e.kind = k;
  e.a = p.a->collider;
  e.b = p.b->collider;
  return e;
}

PhysicsContacts::Event PhysicsContacts::MakeEnter(const Pair& p) {
  if (p.trigger) return MakeEvent(EventKind::TriggerEnter, p);
  Event e = MakeEvent(EventKind::CollisionEnter, p);
  e.contacts = p.contacts;
  // The velocity of b minus that of a, as a sees it. If a falls at (0, -5, 0) onto a static b, a
  // is told (0, 5, 0) and b gets the opposite.
  e.relativeVelocity = PreVelocityOf(p.b) - PreVelocityOf(p.a);
  return e;
}

void PhysicsContacts::Dispatch() {
  std::vector<Pair> now;
  CollectPairs(now);
  std::vector<Event> events;
  size_t i = 0, j = 0;
  // Merges two sorted lists. With old keys 5 and 9 and new keys 5 and 7, 5 continues, 7 enters and
  // 9 has ended. Continuing and ended pairs give events only for triggers, because solid contacts
  // report just their start.
  while (i < now.size() || j < pairs_.size()) {
    if (j == pairs_.size() || (i < now.size() && now[i].key < pairs_[j].key)) {
      Pair& p = now[i++];
      // Marks the pair as new in this dispatch, which is what lets UndoContact act on it.
      p.entered = true;
      events.push_back(MakeEnter(p));
    } else if (i == now.size() || pairs_[j].key < now[i].key) {
      const Pair& p = pairs_[j++];
      if (p.trigger) events.push_back(MakeEvent(EventKind::TriggerExit, p));
    } else {
      Pair& p = now[i++];
      const Pair& old = pairs_[j++];
      if (p.trigger != old.trigger) {
        // A collider switched between trigger and solid: a new contact of the other kind.
        p.entered = true;
        if (old.trigger) events.push_back(MakeEvent(EventKind::TriggerExit, old));
        events.push_back(MakeEnter(p));
      } else if (p.trigger) {
        events.push_back(MakeEvent(EventKind::TriggerStay, p));
      }
    }
  }
  // Must come before the callbacks, so that ignoring a pair from OnCollisionEnter finds this
  // step's pair and its entered mark. The events are a separate list, so callbacks that change
  // pairs_ do not disturb the loop.
  pairs_.swap(now);
  for (Event& e : events) {
    // An earlier callback may have destroyed one of the two colliders, and then the event is
    // dropped.
    if (!e.a || !e.b) continue;
    switch (e.kind) {
      case EventKind::TriggerEnter:
        DeliverTrigger(TriggerCall::Enter, e.a, e.b);
        DeliverTrigger(TriggerCall::Enter, e.b, e.a);
        break;
      case EventKind::TriggerStay:
        DeliverTrigger(TriggerCall::Stay, e.a, e.b);
        DeliverTrigger(TriggerCall::Stay, e.b, e.a);
        break;
      case EventKind::TriggerExit:
        DeliverTrigger(TriggerCall::Exit, e.a, e.b);
        DeliverTrigger(TriggerCall::Exit, e.b, e.a);
        break;
      case EventKind::CollisionEnter:
        DeliverCollision(e.a, e.b, e.contacts, e.relativeVelocity, false);
        DeliverCollision(e.b, e.a, e.contacts, e.relativeVelocity * -1.0f, true);
        break;
    }
  }
}

void PhysicsContacts::UndoContact(ColliderRecord* x, ColliderRecord* y) {
  uint64_t key = PairKey(x->order, y->order);
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
  // Only a solid pair that entered in the latest dispatch can be undone; for an older contact the
  // saved velocities no longer describe the moment before the meeting.
  if (it == pairs_.end() || it->key != key || !it->entered || it->trigger) return;
  for (ColliderRecord* r : {x, y}) {
    // Static colliders and kinematic bodies are passed over, so against a wall only the moving
    // body gets its velocity back.
    if (!r->inBody || !r->body->inWorld || r->body->kinematic) continue;
    BodyRecord* b = r->body;
    b->body->setLinearVelocity(b->preVelocity);
    b->body->setAngularVelocity(b->preAngular);
    // Wakes the body, since Bullet would not move a sleeping one however fast it is set to go.
    b->body->activate(true);
    // The rigidbody's own copies are set along with Bullet's, so a script that reads the velocity
    // in the same callback sees the restored value.
    b->rb->velocity_ = FromBt(b->preVelocity);
    b->rb->angularVelocity_ = AxialFromBt(b->preAngular);
  }
  // A second call for the same contact then does nothing and cannot overwrite a velocity set in
  // the meantime.
  it->entered = false;
}

}  // namespace sl
