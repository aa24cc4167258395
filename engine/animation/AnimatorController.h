#pragma once
// A state-machine asset loaded from JSON and shared by every animator that uses it: parameters,
// layers of states (length, loop, speed, procedural pose, root motion, events, behaviours) and
// transitions with conditions, exit time and a cross-fade duration in seconds.
//
// File layout (every key but the names optional):
// { "parameters": [ {"name": "Speed", "type": "float"|"int"|"bool"|"trigger", "default": 0} ],
//   "layers": [ { "name": "Base", "weight": 1, "blending": "override"|"additive", "ikPass": true,
//                 "defaultState": "Idle",
//                 "states": [ { "name": "Idle", "length": 1, "loop": true, "speed": 1,
//                               "speedParameter": "Rate",
//                               "pose": "idle" | {"parameter": "Speed",
//                                                 "blend": [{"pose": "walk", "threshold": 2}, ...]},
//                               "rootMotion": {"velocity": [0, 0, 1], "velocityFrom": {"Speed": [0, 0, 1]},
//                                              "yawRate": 0, "yawRateFrom": {"AngularSpeed": 57.3}},
//                               "events": [ {"time": 0.5, "function": "Step", "int"|"float"|"bool"|"string": 1} ],
//                               "behaviours": [ "IdleStarter", {"type": "PlaySoundScript", "fields": {...}} ] } ],
//                 "transitions": [ { "from": "Idle"|"Any State", "to": "Walk",
//                                    "conditions": [ {"parameter": "Speed", "mode": "greater", "threshold": 0.1} ],
//                                    "hasExitTime": false, "exitTime": 1, "duration": 0.1, "offset": 0,
//                                    "canTransitionToSelf": false } ] } ] }
// Condition modes: if, ifNot (bool, trigger), greater, less (int, float), equals, notEqual (int).
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"

namespace sl {

class ProceduralPose;
class StateMachineBehaviour;

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  int parameter = -1;      // index into the controller's parameters
  float threshold = 0.0f;  // compared with float and int parameters
};

struct AnimatorStateTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index in the layer, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;   // normalized time of the source state, >= 0
  float duration = 0.1f;   // cross-fade, seconds, >= 0 (0 switches at once)
  float offset = 0.0f;     // normalized start time of the destination, >= 0
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimationEventDesc {
  float time = 0.0f;  // normalized time within one loop, 0..1
  std::string function;
  MethodArg arg;
};

// Root velocity of a state in the character's local space, scaled by the animator's speed.
struct RootMotionDesc {
  bool enabled = false;
  Vector3 velocity;  // units per second
  std::vector<std::pair<int, Vector3>> velocityFrom;  // parameter index, velocity per unit of it
  float yawRate = 0.0f;  // degrees per second about the up axis (positive turns right)
  std::vector<std::pair<int, float>> yawRateFrom;  // parameter index, degrees per second per unit
};

// A procedural pose, or a 1D blend of poses by a float parameter.
struct StatePoseDesc {
  struct Entry {
    const ProceduralPose* pose = nullptr;
    float threshold = 0.0f;
  };
  std::vector<Entry> entries;  // empty: the state leaves the bones to the layers below
  int parameter = -1;          // blend parameter, or -1 for a single pose
};

struct AnimatorStateDesc {
  std::string name;
  std::string fullPath;  // "Layer.State"
  size_t nameHash = 0;
  float length = 1.0f;   // seconds of one loop at speed 1, > 0
  bool loop = true;
  float speed = 1.0f;
  int speedParameter = -1;  // float parameter that multiplies speed, or -1
  StatePoseDesc pose;
  RootMotionDesc rootMotion;
  std::vector<AnimationEventDesc> events;  // sorted by time
  // Configured prototypes; each animator gets its own copies.
  std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
};

enum class AnimatorLayerBlendingMode { Override, Additive };

struct AnimatorLayerDesc {
  std::string name;
  float weight = 1.0f;  // the first layer always weighs 1
  AnimatorLayerBlendingMode blending = AnimatorLayerBlendingMode::Override;
  bool ikPass = false;  // OnAnimatorIK is called for this layer (default: first layer only)
  int defaultState = 0;
  std::vector<AnimatorStateDesc> states;
  std::vector<AnimatorStateTransition> transitions;  // any-state ones first, then in file order
  std::vector<std::vector<int>> transitionsFrom;     // per state: indices into transitions
  std::vector<int> anyStateTransitions;

  int FindState(const std::string& name) const;  // -1 when absent
};

class AnimatorController : public Object {
  SL_OBJECT(AnimatorController, Object)

 public:
  // Sets a behaviour field whose type the animation room does not read itself (asset
  // references, colours): the content room installs one. Returns false with a reason.
  using FieldLoader = std::function<bool(Object* target, const FieldInfo& field, const std::string& json,
                                         std::string& error)>;
  static void SetFieldLoader(FieldLoader loader);

  // Parses a controller; on failure returns nullptr and a reason naming `source` and the state.
  static std::shared_ptr<AnimatorController> Parse(const std::string& jsonText, const std::string& source,
                                                   std::string* error);
  // Reads and parses a file (the path as given, no content-folder lookup).
  static std::shared_ptr<AnimatorController> LoadFile(const std::string& path, std::string* error);

  const std::string& source() const { return source_; }
  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorLayerDesc>& layers() const { return layers_; }
  // Index of a parameter, or -1.
  int FindParameter(const std::string& name) const;
  // True when some state of some layer has a pose (animators then drive the bones every frame).
  bool hasPoses() const { return hasPoses_; }

 private:
  friend class AnimatorControllerReader;
  std::string source_;
  std::vector<AnimatorControllerParameter> parameters_;
  std::unordered_map<std::string, int> parameterIndex_;
  std::vector<AnimatorLayerDesc> layers_;
  bool hasPoses_ = false;
};

}  // namespace sl
