/*
 * Runs an animator controller on one object. The public setters change parameter values or leave a
 * request on a layer, and Advance does the work: it steps the layers in order, writes the blended
 * pose to the bones, then computes and hands out root motion and IK. Runtime data lies in params_
 * and layers_, which BuildRuntime lays out with the same indices as the controller's own lists, so
 * an index from one is used directly in the other. Callbacks run in the middle of a step and may
 * switch the animator off, so the step functions return false to end the update, and a controller
 * set meanwhile waits until Advance is done.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerCache.h"
#include "engine/animation/ProceduralPose.h"
#include "engine/animation/RootMotionReceiver.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace sl {

namespace {
using PT = AnimatorControllerParameterType;
constexpr int kAnyFlag = -1;  // ParamIndex: bool or trigger
// Bounds the event replay in FireEvents when one update covers a great many loops.
constexpr int kMaxLoopsPerUpdate = 64;
// GetLayerName returns a reference, so a bad index needs a string that outlives the call.
const std::string kNoName;

// kind is either a parameter type cast to int or kAnyFlag, which lets GetBool read triggers as
// well as bools.
bool KindMatches(PT type, int kind) {
  if (kind == kAnyFlag) return type == PT::Bool || type == PT::Trigger;
  return static_cast<int>(type) == kind;
}
}  // namespace

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controllerPath_);
  t.Field("applyRootMotion", &Animator::applyRootMotion_);
  t.Field("speed", &Animator::speed_);
}

// Defined here rather than in the header because StateMachineBehaviour is only forward-declared
// there, and destroying the unique_ptrs in layers_ needs the complete type.
Animator::Animator() = default;
Animator::~Animator() = default;

// Loads from the path only when no controller is set yet, so one given earlier by SetController or
// CopyFrom is kept. Without an Application there is no system to register with, and Advance has to
// be called by hand.
void Animator::Awake() {
  if (!controller_ && !controllerPath_.empty()) SetControllerPath(controllerPath_);
  if (Application::exists()) Application::instance().GetOrCreateSubsystem<AnimationSystem>()->Add(this);
}

void Animator::CopyFrom(const Component& original) {
  const auto* o = dynamic_cast<const Animator*>(&original);
  if (!o) return;
  // The controller is shared, but the runtime is built anew: parameters begin at their defaults
  // and layers unstarted, whatever the original is playing.
  if (o->controller_) SetController(o->controller_);
  // The copy's bones start where the original's were; keep the original's rest pose.
  if (o->bindCaptured_) {
    // With bindCaptured_ set, FindBones still looks up this object's own bones but does not take
    // their current pose as the rest pose.
    bindRotation_ = o->bindRotation_;
    bindHipsPosition_ = o->bindHipsPosition_;
    bindCaptured_ = true;
  }
}

// ---- controller and parameters ----

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  // A callback may land here while StepLayer holds references into layers_ and a behaviour is
  // still executing. Rebuilding now would destroy both, so the controller is parked for the end of
  // Advance; if several are set, the last one wins. The separate flag is needed because null is a
  // valid controller to wait for.
  if (advancing_) {
    pendingController_ = std::move(controller);
    hasPendingController_ = true;
    return;
  }
  controller_ = std::move(controller);
  BuildRuntime();
}

bool Animator::SetControllerPath(const std::string& path) {
  // The path is stored even if loading fails; in that case the controller in use stays in place.
  controllerPath_ = path;
  auto c = AnimatorControllerCache::Load(path);
  if (!c) return false;
  SetController(std::move(c));
  return true;
}

// Rebuilds parameters, layers and behaviours from the controller's defaults, dropping states,
// requests and behaviour instances. Clearing warned_ lets names be reported again for the new
// controller. A null controller leaves everything empty, so layerCount() is 0 and the index checks
// of the layer getters turn calls away.
void Animator::BuildRuntime() {
  params_.clear();
  layers_.clear();
  warned_.clear();
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) {
    ParamValue v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.defaultBool;
    params_.push_back(v);
  }
  for (const auto& desc : controller_->layers()) {
    LayerRun run;
    run.weight = desc.weight;
    run.behaviours.resize(desc.states.size());
    for (size_t s = 0; s < desc.states.size(); ++s) {
      for (const auto& proto : desc.states[s].behaviours) {
        // The controller is const and may be shared by several animators, so this one makes its
        // own behaviour instances from the prototypes; fields a behaviour changes stay with this
        // animator.
        Object* made = proto->GetType().Create();
        auto* b = dynamic_cast<StateMachineBehaviour*>(made);
        // Also reached when Create gives null, where delete does nothing. The state then simply
        // has one behaviour fewer.
        if (!b) {
          delete made;
          continue;
        }
        // Copies the reflected fields that have a copy function; other members keep the values
        // from construction.
        for (const FieldInfo* f : proto->GetType().AllFields())
          if (f->copy) f->copy(b, proto.get());
        run.behaviours[s].emplace_back(b);
      }
    }
    layers_.push_back(std::move(run));
  }
}

void Animator::Warn(const std::string& name, const std::string& text) const {
  // The set is keyed by name alone, so a missing parameter and one of the wrong kind share a
  // single warning. It is mutable so that the const getters can warn too.
  if (warned_.insert(name).second) Debug::LogWarning(text);
}

// Turns a name into an index valid in both controller_->parameters() and params_, or -1 if the
// caller should do nothing. Having no controller gives -1 without a warning.
int Animator::ParamIndex(const std::string& name, int kind, const char* what) const {
  if (!controller_) return -1;
  int i = controller_->FindParameter(name);
  const std::string who = gameObject() ? gameObject()->name() : std::string("?");
  if (i < 0) {
    Warn(name, "Animator of \"" + who + "\": parameter '" + name + "' does not exist.");
    return -1;
  }
  if (!KindMatches(controller_->parameters()[static_cast<size_t>(i)].type, kind)) {
    Warn(name, "Animator of \"" + who + "\": parameter '" + name + "' is not a " + what + ".");
    return -1;
  }
  return i;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (int i = ParamIndex(name, static_cast<int>(PT::Bool), "bool"); i >= 0) params_[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(const std::string& name) const {
  int i = ParamIndex(name, kAnyFlag, "bool");
  return i >= 0 && params_[static_cast<size_t>(i)].b;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (int i = ParamIndex(name, static_cast<int>(PT::Int), "int"); i >= 0) params_[static_cast<size_t>(i)].i = value;
}
int Animator::GetInteger(const std::string& name) const {
  int i = ParamIndex(name, static_cast<int>(PT::Int), "int");
  return i >= 0 ? params_[static_cast<size_t>(i)].i : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (int i = ParamIndex(name, static_cast<int>(PT::Float), "float"); i >= 0) {
    params_[static_cast<size_t>(i)].f = value;
    // Drops the speed left by earlier damped calls, so the next one starts from rest at the new
    // value.
    params_[static_cast<size_t>(i)].dampVelocity = 0.0f;
  }
}
// Meant to be called repeatedly: each call moves the value one step, and dampVelocity carries the
// speed to the next call.
void Animator::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
  int i = ParamIndex(name, static_cast<int>(PT::Float), "float");
  if (i < 0) return;
  ParamValue& p = params_[static_cast<size_t>(i)];
  // Tested before dampTime, so with no time passing even an undamped call leaves the value alone.
  if (deltaTime <= 0.0f) return;
  if (dampTime <= 0.0f) {
    p.f = value;
    p.dampVelocity = 0.0f;
    return;
  }
  p.f = Mathf::SmoothDamp(p.f, value, p.dampVelocity, dampTime, deltaTime);
}
float Animator::GetFloat(const std::string& name) const {
  int i = ParamIndex(name, static_cast<int>(PT::Float), "float");
  return i >= 0 ? params_[static_cast<size_t>(i)].f : 0.0f;
}
// A trigger uses the same b field as a bool; the difference is that TakeTransition clears it.
void Animator::SetTrigger(const std::string& name) {
  if (int i = ParamIndex(name, static_cast<int>(PT::Trigger), "trigger"); i >= 0) params_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (int i = ParamIndex(name, static_cast<int>(PT::Trigger), "trigger"); i >= 0) params_[static_cast<size_t>(i)].b = false;
}
bool Animator::HasParameter(const std::string& name) const { return controller_ && controller_->FindParameter(name) >= 0; }

// ---- states and layers ----

void Animator::RequestState(const std::string& stateName, int layer, float normalizedTime, float duration,
                            const char* what) {
  const std::string who = gameObject() ? gameObject()->name() : std::string("?");
  if (!controller_) {
    Debug::LogWarning(std::string("Animator.") + what + " on \"" + who + "\": no controller.");
    return;
  }
  const auto& ls = controller_->layers();
  // A negative layer searches from layer 0 upwards and stops at the first match; otherwise just
  // the given layer is tried. An index past the end leaves found at -1 and ends in the warning
  // below.
  int found = -1, state = -1;
  if (layer < 0) {
    for (size_t l = 0; l < ls.size() && found < 0; ++l)
      if (int s = ls[l].FindState(stateName); s >= 0) {
        found = static_cast<int>(l);
        state = s;
      }
  } else if (layer < static_cast<int>(ls.size())) {
    state = ls[static_cast<size_t>(layer)].FindState(stateName);
    if (state >= 0) found = layer;
  }
  if (found < 0) {
    Debug::LogWarning(std::string("Animator.") + what + " on \"" + who + "\": state '" + stateName +
                      "' could not be found" + (layer >= 0 ? " in layer " + std::to_string(layer) : "") + ".");
    return;
  }
  // A layer has one request slot, so a second Play or CrossFade before it is consumed replaces the
  // first.
  LayerRun& run = layers_[static_cast<size_t>(found)];
  run.hasRequest = true;
  run.request = {state, normalizedTime, duration};
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  RequestState(stateName, layer, normalizedTime, 0.0f, "Play");
}

void Animator::CrossFade(const std::string& stateName, float durationSeconds, int layer, float normalizedTime) {
  // A negative duration becomes 0, which ApplyRequest treats as a jump.
  RequestState(stateName, layer, normalizedTime, durationSeconds < 0.0f ? 0.0f : durationSeconds, "CrossFade");
}

// The state's own speed times its optional parameter, held at 0 or above so that state time does
// not run backwards. With speed 1.5, a parameter of 2 gives 3, and a parameter of -1 gives -1.5,
// returned as 0.
float Animator::StateSpeed(int layer, int state) const {
  const AnimatorStateDesc& st = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  float s = st.speed;
  if (st.speedParameter >= 0) {
    const ParamValue& p = params_[static_cast<size_t>(st.speedParameter)];
    s *= controller_->parameters()[static_cast<size_t>(st.speedParameter)].type == PT::Int ? static_cast<float>(p.i) : p.f;
  }
  return s < 0.0f ? 0.0f : s;
}

AnimatorStateInfo Animator::Info(int layer, const StatePlay& play) const {
  AnimatorStateInfo info;
  if (!controller_ || play.state < 0) return info;
  const AnimatorStateDesc& st = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(play.state)];
  // Points into the controller's data, so it is valid only as long as that controller is alive.
  info.state = &st;
  info.normalizedTime = play.time;
  info.length = st.length;
  info.loop = st.loop;
  info.shortNameHash = st.nameHash;
  info.speed = StateSpeed(layer, play.state);
  // Divides the state's own speed out again to leave the parameter's share: speed 2 with a
  // parameter of 1.5 gives 3 / 2 = 1.5. A state speed of 0 reports 1 instead of dividing by zero.
  info.speedMultiplier = st.speed != 0.0f ? info.speed / st.speed : 1.0f;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (!run.started) {
    // Before the first update the layer is about to enter its default state.
    StatePlay p;
    p.state = controller_->layers()[static_cast<size_t>(layer)].defaultState;
    return Info(layer, p);
  }
  return Info(layer, run.cur);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  return run.inTransition ? Info(layer, run.next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].inTransition;
}

float Animator::GetTransitionProgress(int layer) const {
  if (!IsInTransition(layer)) return 0.0f;
  return Mathf::Clamp01(layers_[static_cast<size_t>(layer)].progress);
}

bool Animator::HasState(int layer, const std::string& stateName) const {
  return layer >= 0 && layer < layerCount() && controller_->layers()[static_cast<size_t>(layer)].FindState(stateName) >= 0;
}

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

const std::string& Animator::GetLayerName(int layer) const {
  if (layer < 0 || layer >= layerCount()) return kNoName;
  return controller_->layers()[static_cast<size_t>(layer)].name;
}

int Animator::GetLayerIndex(const std::string& layerName) const {
  for (int l = 0; l < layerCount(); ++l)
    if (controller_->layers()[static_cast<size_t>(l)].name == layerName) return l;
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0.0f;
  // BuildRuntime stores a weight for layer 0 too, but it is not used: the base layer counts fully,
  // and SetLayerWeight ignores it.
  return layer == 0 ? 1.0f : layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer <= 0 || layer >= layerCount()) return;
  layers_[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

// The pointers belong to layers_ and dangle once a controller is set or the animator is destroyed,
// so they should not be kept across either.
std::vector<StateMachineBehaviour*> Animator::GetBehaviours() const {
  std::vector<StateMachineBehaviour*> out;
  for (const LayerRun& run : layers_)
    for (const auto& perState : run.behaviours)
      for (const auto& b : perState) out.push_back(b.get());
  return out;
}

// ---- the update ----

bool Animator::Alive() const {
  // Checked again after callbacks, since user code may disable the component, deactivate its
  // object or request its destruction.
  return enabled() && gameObject() && gameObject()->activeInHierarchy() && !destroyRequested();
}

// Calls fn for the behaviours of one state, and returns false as soon as one of them stops the
// animator, which skips the rest of the list. The info is taken once before the loop, so the whole
// list sees the same values. An empty play or a state without behaviours counts as success.
template <class Fn>
bool Animator::ForBehaviours(int layer, const StatePlay& play, Fn fn) {
  if (play.state < 0) return true;
  auto& list = layers_[static_cast<size_t>(layer)].behaviours[static_cast<size_t>(play.state)];
  if (list.empty()) return true;
  const AnimatorStateInfo info = Info(layer, play);
  for (size_t i = 0; i < list.size(); ++i) {
    fn(list[i].get(), info);
    if (!Alive()) return false;
  }
  return true;
}

bool Animator::Enter(int layer, const StatePlay& play) {
  return ForBehaviours(layer, play, [&](StateMachineBehaviour* b, const AnimatorStateInfo& info) {
    b->OnStateEnter(this, info, layer);
  });
}

bool Animator::Exit(int layer, const StatePlay& play) {
  return ForBehaviours(layer, play, [&](StateMachineBehaviour* b, const AnimatorStateInfo& info) {
    b->OnStateExit(this, info, layer);
  });
}

// Sends the events whose time lies after prev and up to and including time, so an event on the
// border between two updates fires once. A fresh state also includes its start time, otherwise an
// event at 0 would be missed on entry.
bool Animator::FireEvents(int layer, const StatePlay& play) {
  const AnimatorStateDesc& st = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(play.state)];
  if (st.events.empty() || !(play.time > play.prev)) return true;
  const float a = play.prev, b = play.time;
  // Events fire in the update in which the state's time reaches them, once per loop.
  const auto inside = [&](float t) { return (t > a || (play.fresh && t >= a)) && t <= b; };
  auto send = [&](const AnimationEventDesc& ev) {
    gameObject()->SendMessage(ev.function, ev.arg, SendMessageOptions::DontRequireReceiver);
    return Alive();
  };
  // Time runs on past 1 here as well, but event times are compared with it directly, so they do
  // not repeat.
  if (!st.loop) {
    for (const auto& ev : st.events)
      if (inside(ev.time) && !send(ev)) return false;
    return true;
  }
  // Event times are shifted by the loop number. With prev 0.9, time 1.2 and an event at 0.1, k
  // runs from 0 to 1: 0.1 lies outside, 1.1 lies inside, so it fires once.
  int first = static_cast<int>(std::floor(a)), last = static_cast<int>(std::floor(b));
  // After a huge step the oldest loops are dropped. From 0.2 to 100.5, first moves from 0 to 36,
  // and loops 36 to 100 are walked.
  if (last - first > kMaxLoopsPerUpdate) first = last - kMaxLoopsPerUpdate;
  for (int k = first; k <= last; ++k)
    for (const auto& ev : st.events) {
      if (inside(static_cast<float>(k) + ev.time) && !send(ev)) return false;
    }
  return true;
}

// Tests without changing anything: the exit time, if there is one, and then the conditions, which
// must all hold. A transition with neither passes at once.
bool Animator::CheckTransition(int layer, const AnimatorStateTransition& t) const {
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (t.hasExitTime) {
    const AnimatorStateDesc& st = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(run.cur.state)];
    const float e = t.exitTime, a = run.cur.prev, b = run.cur.time;
    bool due;
    // Subtracting the exit time puts the loop border on it, so a change of floor means it was
    // passed. With exit time 0.75 and time going from 2.7 to 2.8, the floors of 1.95 and 2.05 are
    // 1 and 2, so it is due.
    if (st.loop && e < 1.0f) {
      // Once in each loop, when the time passes the exit time of that loop.
      due = (a < e && b >= e) || std::floor(b - e) > std::floor(a - e);
    } else if (st.loop) {
      due = a < e && b >= e;  // only the once
    } else {
      due = b >= e;  // a state that does not loop holds at its end and may leave any time after
    }
    if (!due) return false;
  }
  for (const AnimatorCondition& c : t.conditions) {
    const ParamValue& v = params_[static_cast<size_t>(c.parameter)];
    const bool isInt = controller_->parameters()[static_cast<size_t>(c.parameter)].type == PT::Int;
    // Ints are compared as floats, so one threshold type serves both. If and IfNot read b and work
    // for bools and triggers alike.
    const float num = isInt ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v.b; break;
      case AnimatorConditionMode::IfNot: ok = !v.b; break;
      case AnimatorConditionMode::Greater: ok = num > c.threshold; break;
      case AnimatorConditionMode::Less: ok = num < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = num == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = num != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Triggers are cleared here and not in CheckTransition, so one whose transition fails on another
// condition stays set. Clearing comes before the enter and exit callbacks, so a trigger they set
// again survives.
bool Animator::TakeTransition(int layer, const AnimatorStateTransition& t) {
  for (const AnimatorCondition& c : t.conditions)
    if (controller_->parameters()[static_cast<size_t>(c.parameter)].type == PT::Trigger)
      params_[static_cast<size_t>(c.parameter)].b = false;
  return StartCrossFade(layer, t.to, t.offset, t.duration);
}

// Starts a state either at once or as a fade. A jump sends exit and then enter; a fade sends just
// enter, with the source's exit left to FinishCrossFade. For a jump the caller must already have
// ended any running fade, as this branch does not touch next or inTransition.
bool Animator::StartCrossFade(int layer, int state, float startTime, float duration) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (duration <= 0.0f) {
    StatePlay old = run.cur;
    // cur is replaced before the callbacks, so a state query made from OnStateExit already sees
    // the new state. Time and prev are equal and fresh is set, which makes the next advance
    // include events at startTime.
    run.cur = {state, startTime, startTime, true};
    if (!Exit(layer, old)) return false;
    return Enter(layer, run.cur);
  }
  run.next = {state, startTime, startTime, true};
  run.inTransition = true;
  run.progress = 0.0f;
  run.duration = duration;
  return Enter(layer, run.next);
}

// The destination becomes the current state and keeps the time it has reached. It got its enter
// callback when the fade began, so only the old state's exit is sent.
bool Animator::FinishCrossFade(int layer) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  StatePlay old = run.cur;
  run.cur = run.next;
  run.next = {};
  run.inTransition = false;
  run.progress = 0.0f;
  return Exit(layer, old);
}

// Takes at most one transition: any-state ones first, then those of the current state, in list
// order with the first match winning. StepLayer calls this only while no fade runs, so conditions
// do not interrupt a fade; requests can.
bool Animator::EvaluateTransitions(int layer) {
  const AnimatorLayerDesc& desc = controller_->layers()[static_cast<size_t>(layer)];
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  for (int idx : desc.anyStateTransitions) {
    const AnimatorStateTransition& t = desc.transitions[static_cast<size_t>(idx)];
    // Without this an any-state transition whose condition stays true would restart its own target
    // again and again.
    if (t.to == run.cur.state && !t.canTransitionToSelf) continue;
    if (CheckTransition(layer, t)) return TakeTransition(layer, t);
  }
  for (int idx : desc.transitionsFrom[static_cast<size_t>(run.cur.state)]) {
    const AnimatorStateTransition& t = desc.transitions[static_cast<size_t>(idx)];
    if (CheckTransition(layer, t)) return TakeTransition(layer, t);
  }
  return true;
}

bool Animator::ApplyRequest(int layer) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (!run.hasRequest) return true;
  // Copied and cleared before callbacks run, so that a new request made by one of them is not
  // wiped.
  const Request req = run.request;
  run.hasRequest = false;
  // Recognises kKeepTime, which is negative infinity; a real start time is finite.
  const bool keep = std::isinf(req.normalizedTime) && req.normalizedTime < 0.0f;
  if (req.duration <= 0.0f) {
    if (keep && run.cur.state == req.state && !run.inTransition) return true;
    const float t = keep ? 0.0f : req.normalizedTime;
    // A jump during a fade has two states to leave. The destination is exited here and the source
    // in StartCrossFade, so both enter callbacks get their exit.
    if (run.inTransition) {
      StatePlay next = run.next;
      run.inTransition = false;
      run.next = {};
      if (!Exit(layer, next)) return false;
    }
    return StartCrossFade(layer, req.state, t, 0.0f);
  }
  // A new fade needs a single source, so a running one is completed on the spot. Fading from A to
  // B, a request for C exits A and fades from B. A request for B with kKeepTime ends at the next
  // line, with B playing on from where it was.
  if (run.inTransition && !FinishCrossFade(layer)) return false;
  if (keep && run.cur.state == req.state) return true;
  return StartCrossFade(layer, req.state, keep ? 0.0f : req.normalizedTime, req.duration);
}

bool Animator::StepLayer(int layer, float dt) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (!run.started) {
    run.started = true;
    // A jump asked for before the first update replaces the default state.
    int first = controller_->layers()[static_cast<size_t>(layer)].defaultState;
    float at = 0.0f;
    // Consuming the jump here avoids entering the default state just to leave it. A fade request
    // is left for ApplyRequest and starts from the default state.
    if (run.hasRequest && run.request.duration <= 0.0f) {
      first = run.request.state;
      if (!(std::isinf(run.request.normalizedTime) && run.request.normalizedTime < 0.0f)) at = run.request.normalizedTime;
      run.hasRequest = false;
    }
    run.cur = {first, at, at, true};
    if (!Enter(layer, run.cur)) return false;
  }
  if (!ApplyRequest(layer)) return false;

  // Time is counted in lengths of the state: 0.1 seconds at speed 1 in a state 2 seconds long adds
  // 0.05. dt already includes the animator's speed.
  const auto advance = [&](StatePlay& p) {
    const float len = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)].length;
    p.prev = p.time;
    p.time += dt * StateSpeed(layer, p.state) / len;
  };
  advance(run.cur);
  if (run.inTransition) advance(run.next);
  // Events go out before transitions are looked at, so those reached in this update still fire
  // when the state is left in it.
  if (!FireEvents(layer, run.cur)) return false;
  if (run.inTransition && !FireEvents(layer, run.next)) return false;
  // Must come before the transitions: a state they enter is first advanced in the next update and
  // needs its fresh flag until then.
  run.cur.fresh = false;
  run.next.fresh = false;

  if (run.inTransition) {
    // Fades follow the animator's speed but not that of the states. A 0.25 second fade with dt
    // 0.05 adds 0.2 per update and ends on the fifth; the small tolerance keeps rounding from
    // costing a sixth.
    run.progress += run.duration > 0.0f ? dt / run.duration : 1.0f;
    if (run.progress >= 1.0f - 1e-5f && !FinishCrossFade(layer)) return false;
  } else if (!EvaluateTransitions(layer)) {
    return false;
  }

  // Read after the transitions, so a state entered in this update gets its first OnStateUpdate
  // right away.
  StatePlay cur = run.cur, next = run.next;
  bool trans = run.inTransition;
  auto update = [&](StateMachineBehaviour* b, const AnimatorStateInfo& info) { b->OnStateUpdate(this, info, layer); };
  if (!ForBehaviours(layer, cur, update)) return false;
  if (trans && !ForBehaviours(layer, next, update)) return false;
  return true;
}

// The order matters: the pose is written before IK so that IK callbacks can adjust it, and root
// motion is computed before it is handed out. A layer that reports false skips everything after
// it.
void Animator::Advance(float deltaTime) {
  if (!controller_ || !Alive()) return;
  if (layers_.size() != controller_->layers().size()) BuildRuntime();
  advancing_ = true;
  // SetSpeed keeps the speed at 0 or above, but speed_ is also a reflected field that can be set
  // without it.
  const float dt = deltaTime * Mathf::Max(0.0f, speed_);
  bool ok = true;
  for (int l = 0; l < layerCount() && ok; ++l) ok = StepLayer(l, dt);
  if (ok && controller_->hasPoses()) ApplyPose();
  if (ok) {
    ComputeRootMotion(deltaTime, dt);
    RootMotionAndIK();
  }
  // From here SetController acts directly again. The waiting controller is installed even if a
  // callback stopped the update.
  advancing_ = false;
  if (hasPendingController_) {
    hasPendingController_ = false;
    controller_ = std::move(pendingController_);
    pendingController_.reset();
    BuildRuntime();
  }
}

// ---- bones and pose ----

void Animator::FindBones() {
  bonesSearched_ = true;
  for (int i = 0; i < kHumanBoneCount; ++i)
    bones_[static_cast<size_t>(i)] = transform()->FindDeep(HumanBoneName(static_cast<HumanBodyBones>(i)));
  // The rest pose is taken once. A later search would otherwise read bones that are already
  // animated and build the next pose on top of that.
  if (!bindCaptured_) {
    for (int i = 0; i < kHumanBoneCount; ++i)
      if (Transform* b = bones_[static_cast<size_t>(i)].get()) bindRotation_[static_cast<size_t>(i)] = b->localRotation();
    if (Transform* hips = bones_[0].get()) bindHipsPosition_ = hips->localPosition();
    bindCaptured_ = true;
  }
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
  int i = static_cast<int>(bone);
  if (i < 0 || i >= kHumanBoneCount) return nullptr;
  // Searches again when a bone that was found no longer resolves. A bone that was not found in the
  // first place does not cause a new search on each call.
  if (!bonesSearched_ || (bones_[static_cast<size_t>(i)].cellPtr() && !bones_[static_cast<size_t>(i)].get())) FindBones();
  return bones_[static_cast<size_t>(i)].get();
}

bool Animator::isHuman() { return GetBoneTransform(HumanBodyBones::Hips) != nullptr; }

void Animator::Rebind() {
  // Dropping the flag makes FindBones take the present pose as the rest pose.
  bindCaptured_ = false;
  FindBones();
}

// Samples the state's pose, blending two neighbours when a parameter drives it. False means the
// state has no pose, so that ApplyPose can pass over the layer.
bool Animator::SampleState(int layer, const StatePlay& play, PoseSample& out) const {
  if (play.state < 0) return false;
  const AnimatorStateDesc& st = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(play.state)];
  const auto& entries = st.pose.entries;
  if (entries.empty()) return false;
  if (entries.size() == 1 || st.pose.parameter < 0) {
    entries[0].pose->Sample(play.time, st.loop, out);
    return true;
  }
  const ParamValue& p = params_[static_cast<size_t>(st.pose.parameter)];
  const float v = controller_->parameters()[static_cast<size_t>(st.pose.parameter)].type == PT::Int
                      ? static_cast<float>(p.i) : p.f;
  // Values outside the thresholds hold the first or last pose, so the search below deals with
  // values strictly between them. The entries must be in rising order of threshold.
  if (v <= entries.front().threshold) {
    entries.front().pose->Sample(play.time, st.loop, out);
    return true;
  }
  if (v >= entries.back().threshold) {
    entries.back().pose->Sample(play.time, st.loop, out);
    return true;
  }
  size_t hi = 1;
  while (hi < entries.size() && entries[hi].threshold < v) ++hi;
  const auto& lo = entries[hi - 1];
  const auto& up = entries[hi];
  PoseSample other;
  // With thresholds 0, 2 and 6 and a value of 3, hi stops at 2, lo is the entry at 2, and the
  // weight is (3 - 2) / (6 - 2) = 0.25. Both poses are sampled at the same normalized time, which
  // keeps their cycles in step.
  lo.pose->Sample(play.time, st.loop, out);
  up.pose->Sample(play.time, st.loop, other);
  out.BlendWith(other, Mathf::InverseLerp(lo.threshold, up.threshold, v));
  return true;
}

void Animator::ApplyPose() {
  if (!bonesSearched_) FindBones();
  // Without hips the rig is not treated as humanoid and no bone is written.
  if (!bones_[0]) return;
  PoseSample acc, s, n;
  acc.Clear();
  for (int l = 0; l < layerCount(); ++l) {
    const LayerRun& run = layers_[static_cast<size_t>(l)];
    bool has = SampleState(l, run.cur, s);
    if (run.inTransition) {
      bool hasNext = SampleState(l, run.next, n);
      if (!has && !hasNext) continue;
      // s and n are reused from layer to layer, so a side without a pose is cleared to keep an
      // earlier layer's sample out of the blend.
      if (!has) s.Clear();
      if (!hasNext) n.Clear();
      s.BlendWith(n, run.progress);
      has = true;
    }
    if (!has) continue;
    const float w = GetLayerWeight(l);
    if (controller_->layers()[static_cast<size_t>(l)].blending == AnimatorLayerBlendingMode::Additive)
      acc.Add(s, w);
    else
      acc.Overlay(s, w);
  }
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (Transform* b = bones_[static_cast<size_t>(i)].get())
      b->SetLocalRotation(bindRotation_[static_cast<size_t>(i)] * acc.rotation[static_cast<size_t>(i)]);
  if (Transform* hips = bones_[0].get()) hips->SetLocalPosition(bindHipsPosition_ + acc.hipsOffset);
}

// ---- root motion and IK ----

void Animator::ComputeRootMotion(float frameTime, float dt) {
  Vector3 local;
  float yaw = 0.0f;
  if (layerCount() > 0) {
    const LayerRun& run = layers_[0];
    const auto& states = controller_->layers()[0].states;
    auto motion = [&](const StatePlay& p, Vector3& v, float& y) {
      v = Vector3::zero;
      y = 0.0f;
      if (p.state < 0) return;
      const RootMotionDesc& rm = states[static_cast<size_t>(p.state)].rootMotion;
      if (!rm.enabled) return;
      auto value = [&](int param) {
        const ParamValue& pv = params_[static_cast<size_t>(param)];
        return controller_->parameters()[static_cast<size_t>(param)].type == PT::Int ? static_cast<float>(pv.i) : pv.f;
      };
      // The base velocity plus a share per parameter, scaled by the state's speed. A share of (0,
      // 0, 1) with a parameter of 3 at state speed 0.5 adds (0, 0, 1.5).
      v = rm.velocity;
      for (const auto& [param, per] : rm.velocityFrom) v += per * value(param);
      y = rm.yawRate;
      for (const auto& [param, per] : rm.yawRateFrom) y += per * value(param);
      const float stateSpeed = StateSpeed(0, p.state);
      v *= stateSpeed;
      y *= stateSpeed;
    };
    motion(run.cur, local, yaw);
    if (run.inTransition) {
      Vector3 v2;
      float y2 = 0.0f;
      motion(run.next, v2, y2);
      const float w = Mathf::Clamp01(run.progress);
      local = Vector3::LerpUnclamped(local, v2, w);
      yaw = Mathf::LerpUnclamped(yaw, y2, w);
    }
  }
  const Quaternion rot = transform()->rotation();
  // The velocity is in the object's own space and is turned by its rotation before this update's
  // yaw. The yaw is multiplied on the left below, so it turns about the world's up axis.
  deltaPosition_ = rot * (local * dt);
  deltaRotation_ = Quaternion::AngleAxis(yaw * dt, Vector3::up);
  rootPosition_ = transform()->position() + deltaPosition_;
  rootRotation_ = (deltaRotation_ * rot).normalized();
  if (frameTime > 0.0f) {
    // Divided by the unscaled time to give the speed really seen: 2 units per second at animator
    // speed 0.5 over 0.02 seconds moves 0.02, which is a velocity of 1.
    velocity_ = deltaPosition_ / frameTime;
    angularSpeed_ = yaw * dt / frameTime;
  } else {
    velocity_ = Vector3::zero;
    angularSpeed_ = 0.0f;
  }
}

bool Animator::RootMotionAndIK() {
  GameObject* go = gameObject();
  std::vector<ObjectRef<Component>>& others = others_;
  // Callbacks may add or remove components, so the loops run over this list of references and not
  // over the object's own. It is a member so that its storage is reused between updates.
  others.clear();
  bool handled = false;
  for (const auto& c : go->components()) {
    if (c.get() == this || c.get() == go->transform() || c->destroyRequested()) continue;
    others.emplace_back(c.get());
    if (dynamic_cast<RootMotionReceiver*>(c.get())) handled = true;
  }
  for (auto& ref : others) {
    Component* c = ref.get();
    if (!c || !c->enabled()) continue;
    // Goes to every enabled component in the list, not just receivers, after the deltas are ready
    // and before the animator moves the transform.
    c->OnAnimatorMove();
    if (!Alive()) return false;
  }
  for (int l = 0; l < layerCount(); ++l) {
    const StatePlay cur = layers_[static_cast<size_t>(l)].cur, next = layers_[static_cast<size_t>(l)].next;
    const bool trans = layers_[static_cast<size_t>(l)].inTransition;
    auto move = [&](StateMachineBehaviour* b, const AnimatorStateInfo& info) { b->OnStateMove(this, info, l); };
    if (!ForBehaviours(l, cur, move)) return false;
    if (trans && !ForBehaviours(l, next, move)) return false;
  }
  // Added to the transform as it stands now, not set from rootPosition_, so a move made by the
  // callbacks above is kept. Without motion the transform is not touched.
  if (!handled && applyRootMotion_ && (deltaPosition_.sqrMagnitude() > 0.0f || deltaRotation_ != Quaternion::identity)) {
    transform()->SetPositionAndRotation(transform()->position() + deltaPosition_,
                                        (deltaRotation_ * transform()->rotation()).normalized());
  }
  for (int l = 0; l < layerCount(); ++l) {
    // IK comes after the root has moved, so callbacks work from its final place, and runs just for
    // layers that ask for it.
    if (!controller_->layers()[static_cast<size_t>(l)].ikPass) continue;
    for (auto& ref : others) {
      Component* c = ref.get();
      if (!c || !c->enabled()) continue;
      c->OnAnimatorIK(l);
      if (!Alive()) return false;
    }
    const StatePlay cur = layers_[static_cast<size_t>(l)].cur, next = layers_[static_cast<size_t>(l)].next;
    const bool trans = layers_[static_cast<size_t>(l)].inTransition;
    auto ik = [&](StateMachineBehaviour* b, const AnimatorStateInfo& info) { b->OnStateIK(this, info, l); };
    if (!ForBehaviours(l, cur, ik)) return false;
    if (trans && !ForBehaviours(l, next, ik)) return false;
  }
  return true;
}

}  // namespace sl
