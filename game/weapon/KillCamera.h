#pragma once
// The third-person camera that cuts away from the first-person view: the opening view of the
// level (optionally circling the spawned enemies) until the player starts, every reload (the
// sniper character reloading behind cover), the player's death (the character, then the
// killer), a civilian's death and the end of the mission (the character aiming from cover).
// It drives a LookAtFollower and a FieldOfViewFitter on its own object through "SetTarget".
// Requests set by other components are served, in a fixed order, by the next frame's Update.
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "game/links/InterfaceRef.h"
#include "game/weapon/IntroCharacter.h"

namespace sl {
class Animator;
class AudioSource;
class Camera;
}  // namespace sl

namespace sl::game {

class FieldOfViewFitter;
class LookAtFollower;

class KillCamera : public Component {
  SL_OBJECT(KillCamera, Component)

 public:
  static constexpr float kCycleFieldOfView = 50.0f;  // view while circling enemies [Units: degrees]
  static constexpr float kKillerDelay = 1.5f;        // character first, then the killer [Units: s]
  static constexpr float kDeathPoseDelay = 0.5f;     // until the character freezes [Units: s]
  static constexpr float kGlanceSeconds = 0.6f;      // a reload cut as a quick glance [Units: s]

  // The live one (set before its first frame), or nullptr.
  static KillCamera* instance();

  InterfaceRef<IntroCharacter> _CharacterEvent;  // the shown character's event hook (CharacterEvent)
  ObjectRef<FieldOfViewFitter> targetFieldOfView;
  ObjectRef<LookAtFollower> lookatTarget;
  ObjectRef<Camera> MainCam;                   // this object's camera, taken before the first frame
  bool Player_bool = false;                    // mission end
  bool Weapon_bool = false;                    // mission start
  bool Dead_bool = false;                      // player death
  bool Civil_bool = false;                     // civilian death
  bool Reload_bool = false;                    // reload
  bool Timer_Camera = false;                   // the opening view circles the spawned enemies
  float timer = 60.0f;                         // until the next enemy of the cycle [Units: s]
  float nexttimer = 60.0f;                     // per enemy of the cycle [Units: s]
  int EnmeyCount = 0;                          // index of the next enemy to show
  ObjectRef<Transform> Player;                 // the sniper character
  ObjectRef<Transform> Weapon;                 // the view target when the mission starts
  ObjectRef<Animator> anim;                    // the sniper character's animator
  ObjectRef<GameObject> Particle;              // switched on after the player's death
  ObjectRef<Transform> enemy;                  // the victim or killer to show
  std::vector<ObjectRef<Transform>> CamPoint;  // stations: [0] opening view, [1] reload and death
  std::vector<ObjectRef<AudioSource>> AudioPack;  // [0] stopped by a cut, [1] mission end, [2] death

  // The player starts the mission from the opening view (bound to a control).
  void StartGame();
  // Cut to the sniper character reloading; its CharacterEvent.ChangePlayer hands back. With the
  // player's quick-glance setting the view comes back after kGlanceSeconds instead, and the
  // character goes on aiming from cover.
  void Reload();
  // The player died; target is the killer's hips.
  void KillCamEnable(Transform* target);
  // A civilian died; target is the civilian.
  void CivilCamEnable(Transform* target);
  // Shows the victim or killer if it still exists; switches both camera parts on.
  void Killer();
  // Switches the death effect on and freezes the character in its pose.
  void DeathWaiting();
  // Hands the view over to the first-person player.
  void StartFinis();
  void LookEnemy();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SendTarget(Transform* t);
  // Faces the centre of t's bounds, as the follower does.
  void LookAtNow(Transform* t);
  void SetPartsOn(bool fitter, bool follower);
  void SetBools(std::initializer_list<std::pair<const char*, bool>> values);
  void JumpTo(const char* state);
  void MoveTo(size_t station);
  void PlayAudio(size_t i, bool play);
  void CycleEnemies();
  // Ends a reload cut after the glance unless another cut came since.
  Coroutine Glance(int cut);
  int cuts_ = 0;  // cuts begun so far: a glance ends only its own
};

}  // namespace sl::game
