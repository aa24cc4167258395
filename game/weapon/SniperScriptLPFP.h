#pragma once
// The player's first-person sniper rifle. Each frame it turns look input into view rotation,
// raises and lowers the scope, fires on the release of the fire control (the ray-cast damage
// through PlayerShooting plus a visible pooled bullet), counts the magazine, reloads by hand or
// by itself, throws grenades, sets the time scale from keys 1-5 and drives the arms' animator.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "game/weapon/MouseLookClamp.h"

namespace sl {
class Animator;
class AudioClip;
class AudioSource;
class Camera;
class Image;
class Material;
class ParticleSystem;
class Renderer;
class Template;
class Text;
}  // namespace sl

namespace sl::game {

class PlayerShooting;

class SniperScriptLPFP : public Component {
  SL_OBJECT(SniperScriptLPFP, Component)

 public:
  bool CCTVCamera = false;          // aiming changes only the weapon camera's field of view
  ObjectRef<Animator> anim;         // the arms' animator (its own)
  ObjectRef<Transform> Parrent;     // the body that look input turns
  ObjectRef<Transform> Child;       // the camera pivot that look input tilts
  MouseLookClamp mouseLook;         // look controller
  ObjectRef<PlayerShooting> playerShooting;
  ObjectRef<Camera> gunCamera;      // draws the rifle model
  ObjectRef<Camera> MainCamera;     // the world camera
  float fovSpeed = 15.0f;           // field-of-view blend rate [Units: per second]
  float defaultFov = 40.0f;         // [Units: degrees] not aiming
  float aimFOV = 20.0f;             // [Units: degrees] through the scope
  Vector3 DefautCameraPosition;     // weapon camera local position, not aiming
  Vector3 AimCameraPosition;        // weapon camera local position, aiming
  std::string weaponName;           // shown on the HUD
  std::string storedWeaponName;     // shown again after "OUT OF AMMO"
  bool silencer = false;            // a silencer is fitted
  ObjectRef<Renderer> silencerRenderer;  // the silencer's mesh (may be absent)
  float lastFired = 0.0f;           // game time of the last shot
  float lastAimFired = 0.0f;        // game time of the last frame aiming was held
  float fireRate = 2.0f;            // shots per ZELMIN seconds [Limit: > 0]
  float fireAimRate = 4.0f;         // divisor of the aim-release delay [Limit: > 0]
  bool autoReload = true;           // reload by itself when the magazine is empty
  float autoReloadDelay = 0.5f;     // seconds before an automatic reload starts
  bool isReloading = false;
  bool hasBeenHolstered = false;
  bool holstered = false;
  bool isRunning = false;
  bool isAiming = false;
  bool isInspecting = false;
  int currentAmmo = 0;              // shots left in the magazine
  int ammo = 6;                     // magazine size (the weapon shop writes it)
  bool outOfAmmo = false;
  float bulletForce = 400.0f;       // launch speed of the visible bullet [Units: world per second]
  float showBulletInMagDelay = 0.6f;  // seconds before the magazine bullet shows in an empty reload
  ObjectRef<Renderer> bulletInMagRenderer;  // may be absent
  float grenadeSpawnDelay = 0.35f;  // seconds from the throw animation to the grenade
  std::shared_ptr<Material> scopeRenderMaterial;  // the scope lens
  Color fadeColor = Color(0, 0, 0, 0);     // lens colour not aiming
  Color defaultColor = Color(1, 1, 1, 1);  // lens colour aiming
  bool randomMuzzleflash = false;   // muzzle effects on one random shot in several
  int minRandomValue = 1;           // range of the per-frame draw [min, max)
  int maxRandomValue = 5;
  int randomMuzzleflashValue = 0;   // last draw
  bool enableMuzzleFlash = true;
  ObjectRef<ParticleSystem> muzzleParticles;
  bool enableSparks = true;
  ObjectRef<ParticleSystem> sparkParticles;
  int minSparkEmission = 1;         // spark count range [min, max)
  int maxSparkEmission = 7;
  ObjectRef<AudioSource> mainAudioSource;
  ObjectRef<AudioSource> shootAudioSource;
  ObjectRef<Text> timescaleText;
  ObjectRef<Text> currentWeaponText;  // weapon name or "OUT OF AMMO"
  ObjectRef<Text> currentAmmoText;
  std::shared_ptr<Template> casingPrefab;   // the spent case
  std::shared_ptr<Template> grenadePrefab;  // the thrown grenade
  ObjectRef<Animator> AimCamera;            // plays the aim clip (bool "Aim") while aiming
  ObjectRef<Transform> casingSpawnPoint;
  ObjectRef<Transform> bulletSpawnPoint;
  ObjectRef<Transform> grenadeSpawnPoint;
  std::shared_ptr<AudioClip> shootSound;
  std::shared_ptr<AudioClip> silencerShootSound;
  std::shared_ptr<AudioClip> takeOutSound;
  std::shared_ptr<AudioClip> holsterSound;
  std::shared_ptr<AudioClip> reloadSoundOutOfAmmo;
  std::shared_ptr<AudioClip> reloadSoundAmmoLeft;
  std::shared_ptr<AudioClip> aimSound;
  bool soundHasPlayed = false;      // the aim sound has played during this aim
  float ZELMIN = 1.0f;              // numerator of the fire interval and the aim-release delay

  // The HUD pieces the rifle drives. The level (LevelView, LevelControl) provides them in the
  // game scene; these stand in where it has none (the range).
  ObjectRef<Image> CrossHair;        // plain crosshair
  ObjectRef<Image> CrossHairCount;   // readiness ring (fill 0..1)
  ObjectRef<Image> Scope;            // scope overlay (its object is shown while aiming)
  ObjectRef<Text> GrenadeCountIG;    // grenade count
  ObjectRef<GameObject> GrenadeButtonInGame;  // hidden with the last grenade

  // Hand reload: cut to the kill camera, play the reload that fits and refill the magazine.
  void Reload();
  // Refreshes isReloading and isInspecting from the animator's layer 0.
  void AnimationCheck();
  // Spends one saved grenade, shows the count and hides the button at zero.
  static void checkGranade();
  // The HUD piece in use (the level's, else the rifle's own).
  Image* crossHairImage();
  Image* readinessRing();
  Image* scopeImage();
  // Sequences running of each kind.
  int autoReloadsRunning() const { return autoReloadsRunning_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Aim(float now);
  // The AIM button ("Fire2") latches on a tap when the player chose toggle aim, else acts while held.
  static void ApplyAimMode();
  void Fire(float now);
  void PlaySound(AudioSource* source, const std::shared_ptr<AudioClip>& clip);
  void PlayState(const std::string& state);
  void ReloadOutOfAmmo();
  // The level's piece when it has one, else the rifle's own.
  static Image* HudImage(Image* level, ObjectRef<Image>& own);
  Coroutine AutoReload();
  Coroutine ShowBulletInMag();
  Coroutine GrenadeSpawnDelay();

  static inline ObjectRef<SniperScriptLPFP> live_;  // the rifle checkGranade reports to
  int autoReloadsRunning_ = 0;
};

}  // namespace sl::game
