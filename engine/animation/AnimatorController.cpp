/*
 * Turns JSON text into a filled AnimatorController, or into a null pointer and an error text.
 * LoadFile reads the bytes and passes them to Parse, which builds the JSON tree and lets a reader
 * fill a new controller in place. Names are resolved to integer indexes as they are read, so the
 * order is fixed: parameters first, then for each layer its states, then its transitions. A broken
 * rule throws LoadError from whatever depth it is found at, and Parse turns that into the error
 * text and drops the half-filled controller. The field loader is the one piece of state shared
 * between loads; it handles behaviour fields whose type is not covered here.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <typeindex>

#include "engine/animation/PoseLibrary.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/math/Color.h"

namespace sl {

using nlohmann::json;

// Registers no fields; the cast only marks the builder as used.
void AnimatorController::Reflect(TypeBuilder<AnimatorController>& t) { (void)t; }

namespace {

// Reserved name that a transition's "from" uses in place of a state name. ReadState refuses it as
// a state name, so the two cannot be confused.
const char* const kAnyState = "Any State";

// The loader lives in a function-local static, built on the first call. It therefore exists even
// when SetFieldLoader is called while other globals are still being constructed.
AnimatorController::FieldLoader& FieldLoaderRef() {
  static AnimatorController::FieldLoader loader;
  return loader;
}

// Carries a finished message from Fail up to Parse. It does not derive from std::exception, so
// Parse needs its own catch clause for it.
struct LoadError {
  std::string message;
};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

}  // namespace

// Reads one controller file, keeping the place it is at for error messages.
class AnimatorControllerReader {
 public:
  // Keeps a reference to the controller and writes to its private members as a friend, so the
  // controller must outlive the reader.
  AnimatorControllerReader(AnimatorController& c, std::string source) : c_(c), source_(std::move(source)) {}

  void Read(const json& root) {
    where_.clear();
    RequireObject(root, "the file");
    AllowKeys(root, {"parameters", "layers"});
    // Parameters may be left out, but when present they must be read before the layers: speeds,
    // blends, root motion and conditions look up parameter indexes while they are parsed.
    if (root.contains("parameters")) {
      const json& ps = root["parameters"];
      RequireArray(ps, "parameters");
      for (const json& p : ps) ReadParameter(p);
    }
    if (!root.contains("layers")) Fail("no layers");
    const json& ls = root["layers"];
    RequireArray(ls, "layers");
    if (ls.empty()) Fail("no layers");
    for (size_t i = 0; i < ls.size(); ++i) ReadLayer(ls[i], i);
  }

 private:
  // Joins source, place and reason, as in "hero.json: layer 'Base': state 'Idle': length must be
  // above 0 seconds". It does not return, so callers can go on as if the tested condition holds.
  [[noreturn]] void Fail(const std::string& what) const {
    std::string msg = source_ + ": ";
    if (!where_.empty()) msg += where_ + ": ";
    throw LoadError{msg + what};
  }

  void RequireObject(const json& j, const char* what) const {
    if (!j.is_object()) Fail(std::string(what) + " must be an object");
  }
  void RequireArray(const json& j, const char* what) const {
    if (!j.is_array()) Fail(std::string(what) + " must be a list");
  }
  // Rejects misspelt keys instead of silently using a default. The iterator's key() works on
  // objects only, so callers run RequireObject first.
  void AllowKeys(const json& j, std::initializer_list<const char*> keys) const {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; });
      if (!known) Fail("unknown key " + Quote(it.key()));
    }
  }
  std::string String(const json& j, const char* key) const {
    // The key has to be tested first: operator[] on a const json must not be given a missing key.
    if (!j.contains(key)) Fail(std::string("missing ") + Quote(key));
    if (!j[key].is_string()) Fail(Quote(key) + " must be a text");
    return j[key].get<std::string>();
  }
  float Number(const json& j, const char* key, float fallback) const {
    // Only a missing key gives the fallback. An explicit null counts as present and fails in
    // FloatOf.
    if (!j.contains(key)) return fallback;
    return FloatOf(j[key], Quote(key));
  }
  // A number that a float holds; what names it in the message.
  float FloatOf(const json& v, const std::string& what) const {
    if (!v.is_number()) Fail(what + " must be a number");
    double d = v.get<double>();
    // Checked as a double before narrowing: 1e39 is a valid double but above the float limit of
    // about 3.4e38. The negated comparison would also refuse NaN, which compares false with
    // everything.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
      Fail(what + " is out of range (" + v.dump() + ")");
    return static_cast<float>(d);
  }
  // A whole number that an int holds.
  int IntOf(const json& v, const std::string& what) const {
    // The test is on how the number was written: 3 passes, while 3.0 is stored as floating point
    // and is refused.
    if (!v.is_number_integer()) Fail(what + " must be a whole number");
    // The library stores non-negative integers as unsigned, so each kind is compared in its own
    // 64-bit type. Read as int64_t, 18446744073709551615 would turn into -1 and pass; compared as
    // unsigned, it fails.
    bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                                       : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                             v.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) Fail(what + " is out of range (" + v.dump() + ")");
    return static_cast<int>(v.get<int64_t>());
  }
  bool Flag(const json& j, const char* key, bool fallback) const {
    // Numbers are not taken as flags: 0 and 1 fail, only true and false pass.
    if (!j.contains(key)) return fallback;
    if (!j[key].is_boolean()) Fail(Quote(key) + " must be true or false");
    return j[key].get<bool>();
  }
  Vector3 Vec(const json& j, const std::string& what) const {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
      Fail(Quote(what) + " must be a list of three numbers");
    return {FloatOf(j[0], Quote(what)), FloatOf(j[1], Quote(what)), FloatOf(j[2], Quote(what))};
  }

  // Turns the -1 of FindParameter into an error, so the index returned is valid for parameters_.
  int Parameter(const std::string& name) const {
    int i = c_.FindParameter(name);
    if (i < 0) Fail("unknown parameter " + Quote(name));
    return i;
  }
  // For values that scale or blend something. Both float and int parameters qualify; bool and
  // trigger do not.
  int NumericParameter(const std::string& name) const {
    int i = Parameter(name);
    auto type = c_.parameters_[static_cast<size_t>(i)].type;
    if (type != AnimatorControllerParameterType::Float && type != AnimatorControllerParameterType::Int)
      Fail("parameter " + Quote(name) + " must be a float or an int");
    return i;
  }

  void ReadParameter(const json& p) {
    where_ = "parameters";
    RequireObject(p, "a parameter");
    AllowKeys(p, {"name", "type", "default"});
    AnimatorControllerParameter out;
    out.name = String(p, "name");
    // From here on messages name the parameter itself; before the name is known they can only say
    // "parameters".
    where_ = "parameter " + Quote(out.name);
    if (out.name.empty()) Fail("empty name");
    if (c_.parameterIndex_.count(out.name)) Fail("declared twice");
    std::string type = String(p, "type");
    if (type == "float") out.type = AnimatorControllerParameterType::Float;
    else if (type == "int") out.type = AnimatorControllerParameterType::Int;
    else if (type == "bool") out.type = AnimatorControllerParameterType::Bool;
    else if (type == "trigger") out.type = AnimatorControllerParameterType::Trigger;
    else Fail("unknown type " + Quote(type) + " (float, int, bool or trigger)");
    // Only the default field that matches the type is written; the others keep their initial
    // values. A trigger takes true or false, like a bool.
    if (p.contains("default")) {
      const json& d = p["default"];
      switch (out.type) {
        case AnimatorControllerParameterType::Float:
          out.defaultFloat = FloatOf(d, "default");
          break;
        case AnimatorControllerParameterType::Int:
          out.defaultInt = IntOf(d, "default");
          break;
        case AnimatorControllerParameterType::Bool:
        case AnimatorControllerParameterType::Trigger:
          if (!d.is_boolean()) Fail("default must be true or false");
          out.defaultBool = d.get<bool>();
          break;
      }
    }
    // The index is the size before the push, so the third parameter gets 2. These two lines must
    // stay in this order, or each index would point one past its parameter.
    c_.parameterIndex_[out.name] = static_cast<int>(c_.parameters_.size());
    c_.parameters_.push_back(out);
  }

  void ReadLayer(const json& l, size_t index) {
    where_ = "layer " + std::to_string(index);
    RequireObject(l, "a layer");
    AllowKeys(l, {"name", "weight", "blending", "ikPass", "defaultState", "states", "transitions"});
    AnimatorLayerDesc layer;
    // Unnamed layers are named by position: "Base Layer" for index 0, "Layer 1" for index 1. A
    // generated name goes through the same duplicate check as a written one.
    layer.name = l.contains("name") ? String(l, "name") : (index == 0 ? "Base Layer" : "Layer " + std::to_string(index));
    for (auto& other : c_.layers_)
      if (other.name == layer.name) Fail("layer name " + Quote(layer.name) + " used twice");
    where_ = "layer " + Quote(layer.name);
    // The first layer weighs 1 whatever the file says. Other weights are brought into 0..1, so 1.5
    // becomes 1 without an error.
    layer.weight = index == 0 ? 1.0f : Mathf::Clamp01(Number(l, "weight", 1.0f));
    layer.ikPass = Flag(l, "ikPass", index == 0);
    if (l.contains("blending")) {
      std::string b = String(l, "blending");
      if (b == "override") layer.blending = AnimatorLayerBlendingMode::Override;
      else if (b == "additive") layer.blending = AnimatorLayerBlendingMode::Additive;
      else Fail("unknown blending " + Quote(b) + " (override or additive)");
    }
    if (!l.contains("states")) Fail("no states");
    const json& ss = l["states"];
    RequireArray(ss, "states");
    if (ss.empty()) Fail("no states");
    for (const json& s : ss) {
      AnimatorStateDesc st = ReadState(s, layer);
      // The state is looked up before it is added, so a match can only be an earlier state of the
      // same name.
      if (layer.FindState(st.name) >= 0) Fail("state " + Quote(st.name) + " declared twice");
      layer.states.push_back(std::move(st));
    }
    // ReadState has moved the place to the last state, so it is set back to the layer for the
    // checks that follow.
    where_ = "layer " + Quote(layer.name);
    if (l.contains("defaultState")) {
      std::string d = String(l, "defaultState");
      // Without this key the default stays 0, the first state, which exists because an empty state
      // list was refused above.
      layer.defaultState = layer.FindState(d);
      if (layer.defaultState < 0) Fail("default state " + Quote(d) + " is not a state of the layer");
    }
    // Transitions are read once all states are known, so they may name states in any order. They
    // are split into two groups because any-state ones go first in the final list.
    std::vector<AnimatorStateTransition> any, fromStates;
    if (l.contains("transitions")) {
      const json& ts = l["transitions"];
      RequireArray(ts, "transitions");
      for (const json& t : ts) {
        AnimatorStateTransition tr = ReadTransition(t, layer);
        (tr.from == AnimatorStateTransition::kAnyState ? any : fromStates).push_back(std::move(tr));
      }
    }
    // One list per state, empty for a state without outgoing transitions, so a state index can be
    // used here without a range check.
    layer.transitionsFrom.assign(layer.states.size(), {});
    // With Idle->Walk, Any State->Jump, Walk->Idle in the file, transitions becomes Jump, Walk,
    // Idle by destination. Then anyStateTransitions holds 0, the list of Idle holds 1 and that of
    // Walk holds 2.
    for (auto& t : any) {
      layer.anyStateTransitions.push_back(static_cast<int>(layer.transitions.size()));
      layer.transitions.push_back(std::move(t));
    }
    for (auto& t : fromStates) {
      // t.from is a real state index here. A kAnyState of -1 would become a huge size_t, which is
      // why those transitions are handled in the loop above.
      layer.transitionsFrom[static_cast<size_t>(t.from)].push_back(static_cast<int>(layer.transitions.size()));
      layer.transitions.push_back(std::move(t));
    }
    c_.layers_.push_back(std::move(layer));
  }

  // Reads one state on its own; the layer is used only for its name. The caller checks for
  // duplicates and adds the state.
  AnimatorStateDesc ReadState(const json& s, const AnimatorLayerDesc& layer) {
    RequireObject(s, "a state");
    AnimatorStateDesc st;
    st.name = String(s, "name");
    where_ = "layer " + Quote(layer.name) + ": state " + Quote(st.name);
    AllowKeys(s, {"name", "length", "loop", "speed", "speedParameter", "pose", "rootMotion", "events", "behaviours"});
    if (st.name.empty()) Fail("empty state name");
    if (st.name == kAnyState) Fail("a state may not be called " + Quote(kAnyState));
    st.fullPath = layer.name + "." + st.name;
    // Hashes the short name, not the full path. The standard promises equal std::hash results only
    // within one run of the program, so the value must not be saved or written as a constant.
    st.nameHash = std::hash<std::string>{}(st.name);
    st.length = Number(s, "length", 1.0f);
    // Tested after narrowing to float, so a tiny length such as 1e-50, which becomes 0, is refused
    // too.
    if (!(st.length > 0.0f)) Fail("length must be above 0 seconds");
    st.loop = Flag(s, "loop", true);
    st.speed = Number(s, "speed", 1.0f);
    if (s.contains("speedParameter")) {
      std::string p = String(s, "speedParameter");
      st.speedParameter = NumericParameter(p);
    }
    if (s.contains("pose")) ReadPose(s["pose"], st.pose);
    if (s.contains("rootMotion")) ReadRootMotion(s["rootMotion"], st.rootMotion);
    if (s.contains("events")) {
      const json& es = s["events"];
      RequireArray(es, "events");
      for (const json& e : es) st.events.push_back(ReadEvent(e));
      // Puts events in time order whatever their order in the file. The stable sort keeps events
      // with equal times in file order.
      std::stable_sort(st.events.begin(), st.events.end(),
                       [](const AnimationEventDesc& a, const AnimationEventDesc& b) { return a.time < b.time; });
    }
    if (s.contains("behaviours")) {
      const json& bs = s["behaviours"];
      RequireArray(bs, "behaviours");
      for (const json& b : bs) st.behaviours.push_back(ReadBehaviour(b));
    }
    // Set by the first state with a pose and not cleared by later ones, so the flag covers all
    // layers.
    if (!st.pose.entries.empty()) c_.hasPoses_ = true;
    return st;
  }

  // Takes two forms. A plain string gives one entry and leaves the parameter at -1; an object
  // gives a parameter index and one or more entries.
  void ReadPose(const json& p, StatePoseDesc& out) {
    if (p.is_string()) {
      out.entries.push_back({FindPose(p.get<std::string>()), 0.0f});
      return;
    }
    RequireObject(p, "'pose'");
    AllowKeys(p, {"parameter", "blend"});
    std::string param = String(p, "parameter");
    out.parameter = NumericParameter(param);
    if (!p.contains("blend")) Fail("pose blend without 'blend' entries");
    const json& bl = p["blend"];
    RequireArray(bl, "'blend'");
    if (bl.empty()) Fail("pose blend without entries");
    for (const json& e : bl) {
      RequireObject(e, "a blend entry");
      AllowKeys(e, {"pose", "threshold"});
      out.entries.push_back({FindPose(String(e, "pose")), Number(e, "threshold", 0.0f)});
    }
    // Orders the entries by threshold, so 5, 0, 2 in the file becomes 0, 2, 5. Entries with equal
    // thresholds keep their file order.
    std::stable_sort(out.entries.begin(), out.entries.end(),
                     [](const StatePoseDesc::Entry& a, const StatePoseDesc::Entry& b) { return a.threshold < b.threshold; });
  }

  // The entries keep this raw pointer without owning it, so the library's pose must live as long
  // as the controller.
  const ProceduralPose* FindPose(const std::string& name) const {
    const ProceduralPose* pose = PoseLibrary::Find(name);
    if (!pose) Fail("unknown pose " + Quote(name));
    return pose;
  }

  void ReadRootMotion(const json& r, RootMotionDesc& out) {
    RequireObject(r, "'rootMotion'");
    AllowKeys(r, {"velocity", "velocityFrom", "yawRate", "yawRateFrom"});
    // The presence of the block turns root motion on, even when it is empty and all rates stay 0.
    out.enabled = true;
    if (r.contains("velocity")) out.velocity = Vec(r["velocity"], "velocity");
    out.yawRate = Number(r, "yawRate", 0.0f);
    if (r.contains("velocityFrom")) {
      RequireObject(r["velocityFrom"], "'velocityFrom'");
      // The keys of this object are parameter names, not fixed words, so NumericParameter checks
      // them in place of AllowKeys.
      for (auto it = r["velocityFrom"].begin(); it != r["velocityFrom"].end(); ++it)
        out.velocityFrom.emplace_back(NumericParameter(it.key()), Vec(it.value(), "velocityFrom." + it.key()));
    }
    if (r.contains("yawRateFrom")) {
      RequireObject(r["yawRateFrom"], "'yawRateFrom'");
      for (auto it = r["yawRateFrom"].begin(); it != r["yawRateFrom"].end(); ++it) {
        out.yawRateFrom.emplace_back(NumericParameter(it.key()), FloatOf(it.value(), "'yawRateFrom." + it.key() + "'"));
      }
    }
  }

  AnimationEventDesc ReadEvent(const json& e) {
    RequireObject(e, "an event");
    AllowKeys(e, {"time", "function", "int", "float", "bool", "string"});
    AnimationEventDesc ev;
    ev.function = String(e, "function");
    if (ev.function.empty()) Fail("event without a function name");
    if (!e.contains("time")) Fail("event " + Quote(ev.function) + " without a time");
    ev.time = Number(e, "time", 0.0f);
    // Both ends are allowed: 0 and 1 pass, 1.01 fails.
    if (ev.time < 0.0f || ev.time > 1.0f) Fail("event " + Quote(ev.function) + ": time must be within 0..1");
    // Counts the argument keys present. None is fine and leaves arg as constructed; with two, the
    // later would overwrite the earlier, so that is an error.
    int args = 0;
    if (e.contains("int")) {
      ev.arg = IntOf(e["int"], "event " + Quote(ev.function) + ": 'int'");
      ++args;
    }
    if (e.contains("float")) {
      ev.arg = FloatOf(e["float"], "event " + Quote(ev.function) + ": 'float'");
      ++args;
    }
    if (e.contains("bool")) {
      if (!e["bool"].is_boolean()) Fail("event " + Quote(ev.function) + ": 'bool' must be true or false");
      ev.arg = e["bool"].get<bool>();
      ++args;
    }
    if (e.contains("string")) {
      if (!e["string"].is_string()) Fail("event " + Quote(ev.function) + ": 'string' must be a text");
      ev.arg = e["string"].get<std::string>();
      ++args;
    }
    if (args > 1) Fail("event " + Quote(ev.function) + " has more than one argument");
    return ev;
  }

  // Accepts a bare type name or an object with a type and fields. The result is a configured
  // prototype owned by the state.
  std::shared_ptr<StateMachineBehaviour> ReadBehaviour(const json& b) {
    std::string typeName;
    const json* fields = nullptr;
    if (b.is_string()) {
      typeName = b.get<std::string>();
    } else {
      RequireObject(b, "a behaviour");
      AllowKeys(b, {"type", "fields"});
      typeName = String(b, "type");
      if (b.contains("fields")) {
        fields = &b["fields"];
        RequireObject(*fields, "'fields'");
      }
    }
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type) Fail("unknown behaviour " + Quote(typeName) + " (not registered)");
    // This check is what makes the static_cast below valid, since Create returns a plain Object
    // pointer.
    if (!type->IsA(TypeOf<StateMachineBehaviour>())) Fail(Quote(typeName) + " is not a state behaviour");
    Object* made = type->Create();
    if (!made) Fail("behaviour " + Quote(typeName) + " cannot be created");
    // Ownership is taken before any field is set, so the object is freed if SetField throws.
    std::shared_ptr<StateMachineBehaviour> proto(static_cast<StateMachineBehaviour*>(made));
    if (fields)
      for (auto it = fields->begin(); it != fields->end(); ++it) SetField(*proto, typeName, it.key(), it.value());
    return proto;
  }

  // Picks the conversion by the field's reflected type, not by the JSON value, then writes
  // straight into the object. Enums come first, exact types next, and the installed loader takes
  // the rest.
  void SetField(StateMachineBehaviour& target, const std::string& typeName, const std::string& name, const json& v) {
    const FieldInfo* f = target.GetType().FindField(name);
    const std::string what = "behaviour " + Quote(typeName) + " field " + Quote(name);
    if (!f) Fail(what + " does not exist");
    Object* obj = &target;
    if (f->enumInfo) {
      int value = 0;
      if (v.is_string()) {
        if (!f->enumInfo->ValueOf(v.get<std::string>(), value)) Fail(what + ": unknown value " + Quote(v.get<std::string>()));
      } else if (v.is_number_integer()) {
        value = IntOf(v, what);
      } else {
        Fail(what + " must be a name or a whole number");
      }
      // The field is known only by address and size, so the value is written through an integer of
      // the same width. A wider write would spill into neighbouring members.
      void* p = f->address(obj);
      switch (f->enumSize) {
        case 1: *static_cast<int8_t*>(p) = static_cast<int8_t>(value); break;
        case 2: *static_cast<int16_t*>(p) = static_cast<int16_t>(value); break;
        case 8: *static_cast<int64_t*>(p) = value; break;
        default: *static_cast<int32_t*>(p) = value; break;
      }
      return;
    }
    if (f->type == typeid(bool)) {
      if (!v.is_boolean()) Fail(what + " must be true or false");
      f->Get<bool>(obj) = v.get<bool>();
    } else if (f->type == typeid(int)) {
      f->Get<int>(obj) = IntOf(v, what);
    } else if (f->type == typeid(float)) {
      f->Get<float>(obj) = FloatOf(v, what);
    } else if (f->type == typeid(std::string)) {
      if (!v.is_string()) Fail(what + " must be a text");
      f->Get<std::string>(obj) = v.get<std::string>();
    } else if (f->type == typeid(Vector3)) {
      f->Get<Vector3>(obj) = Vec(v, name);
    } else if (f->type == typeid(Color)) {
      if (!v.is_array() || (v.size() != 3 && v.size() != 4)) Fail(what + " must be a list of 3 or 4 numbers");
      for (const json& c : v)
        if (!c.is_number()) Fail(what + " must be a list of 3 or 4 numbers");
      // Alpha is 1 when only three numbers are given.
      f->Get<Color>(obj) = Color(FloatOf(v[0], what), FloatOf(v[1], what), FloatOf(v[2], what),
                                 v.size() == 4 ? FloatOf(v[3], what) : 1.0f);
    } else if (FieldLoaderRef()) {
      std::string reason;
      // The loader gets the value as JSON text, so a string arrives with its quotes. Its reason is
      // added to the message when it returns false.
      if (!FieldLoaderRef()(obj, *f, v.dump(), reason)) Fail(what + ": " + reason);
    } else {
      Fail(what + " has a type that no loader can set");
    }
  }

  AnimatorStateTransition ReadTransition(const json& t, const AnimatorLayerDesc& layer) {
    where_ = "layer " + Quote(layer.name) + ": transitions";
    RequireObject(t, "a transition");
    std::string from = String(t, "from"), to = String(t, "to");
    where_ = "layer " + Quote(layer.name) + ": transition " + Quote(from) + " -> " + Quote(to);
    AllowKeys(t, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "offset", "canTransitionToSelf"});
    AnimatorStateTransition tr;
    // This name is handled before the lookup because FindState reports an unknown state as -1, the
    // same number as kAnyState. Without the split, a misspelt state would pass as an any-state
    // transition.
    if (from == kAnyState) {
      tr.from = AnimatorStateTransition::kAnyState;
    } else {
      tr.from = layer.FindState(from);
      if (tr.from < 0) Fail("unknown state " + Quote(from));
    }
    tr.to = layer.FindState(to);
    if (tr.to < 0) Fail("unknown state " + Quote(to));
    tr.hasExitTime = Flag(t, "hasExitTime", false);
    tr.exitTime = Number(t, "exitTime", 1.0f);
    if (tr.exitTime < 0.0f) Fail("exit time must be 0 or more");
    tr.duration = Number(t, "duration", 0.1f);
    if (tr.duration < 0.0f) Fail("duration must be 0 or more seconds");
    tr.offset = Number(t, "offset", 0.0f);
    if (tr.offset < 0.0f) Fail("offset must be 0 or more");
    tr.canTransitionToSelf = Flag(t, "canTransitionToSelf", false);
    if (t.contains("conditions")) {
      const json& cs = t["conditions"];
      RequireArray(cs, "conditions");
      for (const json& c : cs) tr.conditions.push_back(ReadCondition(c));
    }
    // Without either one, nothing would say when the transition may start.
    if (tr.conditions.empty() && !tr.hasExitTime) Fail("needs a condition or an exit time");
    return tr;
  }

  AnimatorCondition ReadCondition(const json& c) {
    RequireObject(c, "a condition");
    AllowKeys(c, {"parameter", "mode", "threshold"});
    AnimatorCondition out;
    std::string name = String(c, "parameter");
    out.parameter = Parameter(name);
    std::string mode = String(c, "mode");
    auto type = c_.parameters_[static_cast<size_t>(out.parameter)].type;
    bool flag = type == AnimatorControllerParameterType::Bool || type == AnimatorControllerParameterType::Trigger;
    if (mode == "if") out.mode = AnimatorConditionMode::If;
    else if (mode == "ifNot") out.mode = AnimatorConditionMode::IfNot;
    else if (mode == "greater") out.mode = AnimatorConditionMode::Greater;
    else if (mode == "less") out.mode = AnimatorConditionMode::Less;
    else if (mode == "equals") out.mode = AnimatorConditionMode::Equals;
    else if (mode == "notEqual") out.mode = AnimatorConditionMode::NotEqual;
    else Fail("unknown condition mode " + Quote(mode) + " (if, ifNot, greater, less, equals, notEqual)");
    bool wantsFlag = out.mode == AnimatorConditionMode::If || out.mode == AnimatorConditionMode::IfNot;
    // Bool and trigger parameters go with if and ifNot, float and int with the other modes. So
    // "greater" on a bool fails, and so does "if" on an int.
    if (wantsFlag != flag) Fail("condition " + Quote(mode) + " does not apply to parameter " + Quote(name));
    // Exact comparison is kept to int parameters; a float has to use greater or less.
    if ((out.mode == AnimatorConditionMode::Equals || out.mode == AnimatorConditionMode::NotEqual) &&
        type != AnimatorControllerParameterType::Int)
      Fail("condition " + Quote(mode) + " needs an int parameter, " + Quote(name) + " is not one");
    // Numeric modes must state their threshold, so a forgotten one does not quietly compare with
    // 0. For if and ifNot it may be left out.
    if (!wantsFlag && !c.contains("threshold")) Fail("condition on " + Quote(name) + " without a threshold");
    out.threshold = Number(c, "threshold", 0.0f);
    return out;
  }

  AnimatorController& c_;
  std::string source_;
  // Place named in messages. The reading methods change it as they go down, so a caller that goes
  // on checking after a nested read must set it again.
  std::string where_;
};

// Linear search by exact name. It also works on a layer still being built, where it sees only the
// states added so far.
int AnimatorLayerDesc::FindState(const std::string& n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

// Replaces the loader for all later loads. An empty function removes it, and fields of other types
// then fail to load.
void AnimatorController::SetFieldLoader(FieldLoader loader) { FieldLoaderRef() = std::move(loader); }

int AnimatorController::FindParameter(const std::string& n) const {
  auto it = parameterIndex_.find(n);
  return it == parameterIndex_.end() ? -1 : it->second;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& jsonText, const std::string& source,
                                                              std::string* error) {
  json root;
  try {
    root = json::parse(jsonText);
  } catch (const json::exception& e) {
    if (error) *error = source + ": not valid JSON (" + e.what() + ")";
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  c->source_ = source;
  std::string name = source;
  // The name is the file name without its last extension: "anim/Hero.ctrl.json" gives "Hero.ctrl".
  // A dot in first position is kept, so ".json" stays whole.
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
  c->SetName(name);
  try {
    AnimatorControllerReader(*c, source).Read(root);
  } catch (const LoadError& e) {
    if (error) *error = e.message;
    // Catches errors thrown by the JSON library itself while the tree is being read. These carry
    // no layer or state, only the source.
    return nullptr;
  } catch (const json::exception& e) {
    if (error) *error = source + ": " + e.what();
    return nullptr;
  }
  return c;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& path, std::string* error) {
  // Binary mode passes the bytes on without newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot be read";
    return nullptr;
  }
  std::ostringstream text;
  // An empty file copies nothing and gives an empty text, which Parse then reports as invalid
  // JSON.
  text << in.rdbuf();
  return Parse(text.str(), path, error);
}

}  // namespace sl
