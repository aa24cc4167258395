#pragma once
// Delayed calls of named methods and the running timed sequences, both on scaled time.
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/ObjectRef.h"

namespace sl {

class Component;

class Scheduler {
 public:
  void Invoke(Component* owner, const std::string& method, double due, float period);
  void CancelInvoke(const Component* owner);
  void CancelInvoke(const Component* owner, const std::string& method);
  bool IsInvoking(const Component* owner, const std::string* method) const;

  CoroutineHandle Start(Component* owner, Coroutine c, double time, double unscaled, int frame);
  void Stop(const Component* owner, CoroutineHandle h);
  void StopAll(const Component* owner);
  int runningSequences() const;

  // Runs the due calls (in due order) and resumes the sequences whose waits are over.
  void Run(double time, double unscaled, int frame);
  void Clear();

 private:
  struct Call {
    ObjectRef<Component> owner;
    const Component* ownerKey;
    std::string method;
    double due;
    float period;  // < 0: once
    long long seq;
    bool cancelled = false;
  };
  struct Sequence {
    ObjectRef<Component> owner;
    const Component* ownerKey;
    Coroutine::Handle handle;
    int id;
    bool stopped = false;
  };
  std::vector<Call> calls_;
  std::vector<Sequence> sequences_;
  long long nextSeq_ = 0;
  int nextId_ = 1;
  bool running_ = false;
};

}  // namespace sl
