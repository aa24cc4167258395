#pragma once
// Plays an AnimatorController on its object: parameters, per-layer states and cross-fades,
// animation events (named methods on every component of the object), state behaviours,
// procedural poses on the humanoid bones below it, and root motion.
//
// Play and CrossFade take effect at the animator's next update (the animation pass of the
// frame), as do their enter and exit callbacks; until then the current state is unchanged.
// A disabled animator (or one on an inactive object) holds its pose and fires nothing.
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

namespace sl {

class AnimatorController;
class StateMachineBehaviour;
struct AnimatorLayerDesc;
struct AnimatorStateTransition;
struct PoseSample;

class Animator : public Component {
  SL_OBJECT(Animator, Component)

 public:
  // Play/CrossFade time meaning "from the start, or stay where it is if already in that state".
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  Animator();
  ~Animator() override;

  // The controller; setting one resets every parameter to its default and every layer to its
  // default state (entered at the next update).
  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
  void SetController(std::shared_ptr<const AnimatorController> controller);
  // Content path of the controller (relative to the content folder); loaded once and shared.
  const std::string& controllerPath() const { return controllerPath_; }
  // Loads and sets the controller at that path; false (with an error logged) if it cannot.
  bool SetControllerPath(const std::string& path);

  // Parameters. An unknown name or a parameter of another kind logs one warning per name and
  // is otherwise ignored (reads give 0 / false).
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;  // also reads a trigger
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  // Moves the float towards value, reaching it in about dampTime seconds; deltaTime is the
  // frame time in seconds (0 leaves it where it is).
  void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
  float GetFloat(const std::string& name) const;
  // A trigger stays set until a transition that tests it is taken, or ResetTrigger.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool HasParameter(const std::string& name) const;

  // Jumps to a state. layer -1 takes the first layer with a state of that name;
  // normalizedTime is where to start (kKeepTime: 0, or no change when already there).
  void Play(const std::string& stateName, int layer = -1, float normalizedTime = kKeepTime);
  // Cross-fades to a state over durationSeconds (0 jumps).
  void CrossFade(const std::string& stateName, float durationSeconds, int layer = -1,
                 float normalizedTime = kKeepTime);
  // The state the layer plays (the source while a cross-fade runs). Invalid for a bad layer.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The destination of the layer's cross-fade (invalid when none runs).
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  // 0..1 progress of the layer's cross-fade (0 when none runs).
  float GetTransitionProgress(int layer) const;
  bool HasState(int layer, const std::string& stateName) const;

  int layerCount() const;
  const std::string& GetLayerName(int layer) const;
  int GetLayerIndex(const std::string& layerName) const;  // -1 when absent
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);  // clamped to 0..1; the first layer always weighs 1

  // The bone object named after the bone below this object, or nullptr (non-humanoid rigs).
  Transform* GetBoneTransform(HumanBodyBones bone);
  bool isHuman();
  // Finds the bones again and takes their current local pose as the rest pose.
  void Rebind();

  // Root motion of the last update (world space). Applied to the transform when applyRootMotion
  // is set, unless a component of the object is a RootMotionReceiver (then it is handed the
  // motion through OnAnimatorMove and applies it itself).
  bool applyRootMotion() const { return applyRootMotion_; }
  void SetApplyRootMotion(bool on) { applyRootMotion_ = on; }
  const Vector3& deltaPosition() const { return deltaPosition_; }
  const Quaternion& deltaRotation() const { return deltaRotation_; }
  // Where the root would be after this update's motion.
  const Vector3& rootPosition() const { return rootPosition_; }
  const Quaternion& rootRotation() const { return rootRotation_; }
  // deltaPosition / frame time (zero while the frame time is 0), units per second.
  const Vector3& velocity() const { return velocity_; }
  // Turn rate of the last update, degrees per second about the up axis.
  float angularSpeed() const { return angularSpeed_; }

  // Playback rate of every layer, >= 0 (1 normal, 0 frozen).
  float speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s < 0.0f ? 0.0f : s; }

  // Advances the state machine, events, behaviours, pose, root motion and IK by deltaTime
  // seconds now. The animation system calls it once a frame with the scaled frame time.
  void Advance(float deltaTime);

  // This animator's behaviour instances (every state of every layer), in state order.
  std::vector<StateMachineBehaviour*> GetBehaviours() const;
  template <class T>
  T* GetBehaviour() const {
    for (StateMachineBehaviour* b : GetBehaviours())
      if (auto* t = dynamic_cast<T*>(b)) return t;
    return nullptr;
  }

  void Awake() override;
  void CopyFrom(const Component& original) override;

 private:
  struct ParamValue {
    float f = 0.0f;
    int i = 0;
    bool b = false;
    float dampVelocity = 0.0f;
  };
  struct StatePlay {
    int state = -1;
    float time = 0.0f;  // normalized, grows past 1 as loops go by
    float prev = 0.0f;  // at the start of this update
    bool fresh = true;  // entered since the last update: events at the start time fire too
  };
  struct Request {
    int state = -1;
    float normalizedTime = kKeepTime;
    float duration = 0.0f;
  };
  struct LayerRun {
    StatePlay cur, next;
    bool started = false;
    bool inTransition = false;
    float progress = 0.0f;
    float duration = 0.0f;
    float weight = 1.0f;
    bool hasRequest = false;
    Request request;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;  // per state
  };

  void BuildRuntime();
  int ParamIndex(const std::string& name, int kind, const char* what) const;
  void Warn(const std::string& name, const std::string& text) const;
  bool Alive() const;
  void RequestState(const std::string& stateName, int layer, float normalizedTime, float duration, const char* what);

  // Steps one layer; false when a callback disabled the animator (stop this update).
  bool StepLayer(int layer, float dt);
  bool ApplyRequest(int layer);
  bool Enter(int layer, const StatePlay& play);
  bool Exit(int layer, const StatePlay& play);
  bool FireEvents(int layer, const StatePlay& play);
  bool EvaluateTransitions(int layer);
  bool CheckTransition(int layer, const AnimatorStateTransition& t) const;
  bool TakeTransition(int layer, const AnimatorStateTransition& t);
  bool StartCrossFade(int layer, int state, float startTime, float duration);
  bool FinishCrossFade(int layer);
  float StateSpeed(int layer, int state) const;
  AnimatorStateInfo Info(int layer, const StatePlay& play) const;
  template <class Fn>
  bool ForBehaviours(int layer, const StatePlay& play, Fn fn);

  void FindBones();
  bool SampleState(int layer, const StatePlay& play, PoseSample& out) const;
  void ApplyPose();
  void ComputeRootMotion(float frameTime, float dt);
  bool RootMotionAndIK();

  // Reflected.
  std::string controllerPath_;
  bool applyRootMotion_ = false;
  float speed_ = 1.0f;

  std::shared_ptr<const AnimatorController> controller_;
  std::shared_ptr<const AnimatorController> pendingController_;
  bool hasPendingController_ = false;
  bool advancing_ = false;
  std::vector<ParamValue> params_;
  std::vector<LayerRun> layers_;
  mutable std::unordered_set<std::string> warned_;
  std::vector<ObjectRef<Component>> others_;  // the object's other components, for one update

  bool bonesSearched_ = false;
  bool bindCaptured_ = false;
  std::array<ObjectRef<Transform>, kHumanBoneCount> bones_;
  std::array<Quaternion, kHumanBoneCount> bindRotation_{};
  Vector3 bindHipsPosition_;

  Vector3 deltaPosition_;
  Quaternion deltaRotation_;
  Vector3 rootPosition_;
  Quaternion rootRotation_;
  Vector3 velocity_;
  float angularSpeed_ = 0.0f;
};

}  // namespace sl
