#pragma once
// Component, record and asset types with a field of every kind content sets, for the content
// tests and the loader's fuzz target.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/MethodBinding.h"
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"

namespace sl {

enum class ProbeMode : std::uint8_t { Idle, Run, Hide };

struct ProbeRecord {
  int count = 0;
  std::string label;
  Vector3 at;
  ProbeMode mode = ProbeMode::Idle;
  ObjectRef<GameObject> who;
  std::vector<float> weights;
};

// A shared asset; counts how many were ever made.
class ProbeAsset : public Object {
  SL_OBJECT(ProbeAsset, Object)

 public:
  ProbeAsset() { ++created; }
  ~ProbeAsset() override { ++destroyed; }
  float speed = 0.0f;
  std::string label;
  std::shared_ptr<ProbeAsset> next;
  static inline int created = 0;
  static inline int destroyed = 0;
};

class ProbeAssetFast : public ProbeAsset {
  SL_OBJECT(ProbeAssetFast, ProbeAsset)

 public:
  int boost = 0;
};

// An asset of another family.
class OtherAsset : public Object {
  SL_OBJECT(OtherAsset, Object)

 public:
  int n = 0;
};

class ContentProbe : public Component {
  SL_OBJECT(ContentProbe, Component)

 public:
  int i = 0;
  unsigned u = 0;
  long long big = 0;
  float f = 0.0f;
  double d = 0.0;
  bool b = false;
  std::string s;
  ProbeMode mode = ProbeMode::Idle;
  Vector2 v2;
  Vector3 v3;
  Quaternion q;
  Color color;
  LayerMask mask;
  std::vector<int> ints;
  std::vector<std::string> strings;
  std::vector<bool> flags;
  std::vector<Vector3> points;
  std::array<float, 3> triple{};
  ProbeRecord record;
  std::vector<ProbeRecord> records;
  ObjectRef<GameObject> target;
  ObjectRef<Transform> point;
  ObjectRef<ContentProbe> peer;
  std::vector<ObjectRef<GameObject>> targets;
  std::shared_ptr<ProbeAsset> asset;
  std::vector<std::shared_ptr<ProbeAsset>> assets;
  std::shared_ptr<Template> spawn;
  MethodBinding onClick;
  std::vector<MethodBinding> onEvents;

  // What Awake saw, and what the named methods received.
  int iAtAwake = -1;
  ObjectRef<GameObject> targetAtAwake;
  int pings = 0;
  int sum = 0;
  std::string said;
  Object* picked = nullptr;

  static inline int awakes = 0;

  void Awake() override {
    ++awakes;
    iAtAwake = i;
    targetAtAwake = target;
  }
  void Ping() { ++pings; }
  void Add(int n) { sum += n; }
  void Say(std::string text) { said = std::move(text); }
  void Pick(Object* o) { picked = o; }
};

// A component without fields, for references of the wrong type.
class ProbeOther : public Component {
  SL_OBJECT(ProbeOther, Component)
};

// Registers the types above with the registry and with content; safe to call again.
void RegisterContentProbeTypes();

}  // namespace sl
