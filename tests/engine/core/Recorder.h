/*
 * Callbacks and messages both go through Add, which writes one "label:what" line to the vector
 * that the static log points at. A test sets log to its own vector and must reset it to null
 * before that vector goes away; while it is null, nothing is recorded. Reflect registers the
 * fields, which copies rely on, and Ping and Count, which are called by name.
 */
#pragma once
// A component that records its callbacks into a shared log, for lifecycle tests.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace sl::test {

class Recorder : public Component {
  SL_OBJECT(Recorder, Component)

 public:
  static inline std::vector<std::string>* log = nullptr;
  std::string label = "R";
  int value = 0;
  ObjectRef<GameObject> other;

  void Ping() { Add("Ping"); }
  void Count(int n) { Add("Count " + std::to_string(n)); }

  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void FixedUpdate() override { Add("FixedUpdate"); }
  void Update() override { Add("Update"); }
  void LateUpdate() override { Add("LateUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }

 private:
  void Add(const std::string& what) {
    if (log) log->push_back(label + ":" + what);
  }
};

inline void Recorder::Reflect(TypeBuilder<Recorder>& t) {
  t.Field("label", &Recorder::label);
  t.Field("value", &Recorder::value);
  t.Field("other", &Recorder::other);
  t.Method("Ping", &Recorder::Ping);
  t.Method("Count", &Recorder::Count);
}

}  // namespace sl::test
