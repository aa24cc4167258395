/*
 * Runs the sniper rifle from input: looking, aiming, firing, reloading, holstering and throwing
 * grenades, with the HUD and animator kept in step. Update does this in a fixed order, and the
 * flags it sets are read both later in the same frame and early in the next. Whether the rifle is
 * reloading or being inspected is not tracked by timers but read back from the animator's current
 * state. Waits, such as the grenade's release and the automatic reload, run as coroutines that
 * recheck what may have changed meanwhile.
 */
#include "game/weapon/SniperScriptLPFP.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchControls.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/links/GameController.h"
#include "game/progress/GameManager.h"
#include "game/progress/PlayerSettings.h"
#include "game/weapon/BulletPoll.h"
#include "game/weapon/KillCamera.h"
#include "game/weapon/LevelControl.h"
#include "game/weapon/LevelView.h"
#include "game/weapon/PlayerShooting.h"

namespace sl::game {

namespace {
// These names are used both to play a reload and to recognise it in AnimationCheck, so they must
// match the animator's states exactly; otherwise isReloading stays false and firing is not held
// back.
constexpr const char* kReloadOutOfAmmo = "Reload Out Of Ammo";
constexpr const char* kReloadAmmoLeft = "Reload Ammo Left";

void SetText(Text* t, const std::string& s) {
  if (t) t->text = s;
}
}  // namespace

// Working state such as isReloading and lastFired is exposed next to the tuning values, and Reload
// and AnimationCheck can be called by name.
void SniperScriptLPFP::Reflect(TypeBuilder<SniperScriptLPFP>& t) {
  t.Field("CCTVCamera", &SniperScriptLPFP::CCTVCamera)
      .Field("anim", &SniperScriptLPFP::anim)
      .Field("Parrent", &SniperScriptLPFP::Parrent)
      .Field("Child", &SniperScriptLPFP::Child)
      .Field("mouseLook", &SniperScriptLPFP::mouseLook)
      .Field("playerShooting", &SniperScriptLPFP::playerShooting)
      .Field("gunCamera", &SniperScriptLPFP::gunCamera)
      .Field("MainCamera", &SniperScriptLPFP::MainCamera)
      .Field("fovSpeed", &SniperScriptLPFP::fovSpeed)
      .Field("defaultFov", &SniperScriptLPFP::defaultFov)
      .Field("aimFOV", &SniperScriptLPFP::aimFOV)
      .Field("DefautCameraPosition", &SniperScriptLPFP::DefautCameraPosition)
      .Field("AimCameraPosition", &SniperScriptLPFP::AimCameraPosition)
      .Field("weaponName", &SniperScriptLPFP::weaponName)
      .Field("storedWeaponName", &SniperScriptLPFP::storedWeaponName)
      .Field("silencer", &SniperScriptLPFP::silencer)
      .Field("silencerRenderer", &SniperScriptLPFP::silencerRenderer)
      .Field("lastFired", &SniperScriptLPFP::lastFired)
      .Field("lastAimFired", &SniperScriptLPFP::lastAimFired)
      .Field("fireRate", &SniperScriptLPFP::fireRate)
      .Field("fireAimRate", &SniperScriptLPFP::fireAimRate)
      .Field("autoReload", &SniperScriptLPFP::autoReload)
      .Field("autoReloadDelay", &SniperScriptLPFP::autoReloadDelay)
      .Field("isReloading", &SniperScriptLPFP::isReloading)
      .Field("hasBeenHolstered", &SniperScriptLPFP::hasBeenHolstered)
      .Field("holstered", &SniperScriptLPFP::holstered)
      .Field("isRunning", &SniperScriptLPFP::isRunning)
      .Field("isAiming", &SniperScriptLPFP::isAiming)
      .Field("isInspecting", &SniperScriptLPFP::isInspecting)
      .Field("currentAmmo", &SniperScriptLPFP::currentAmmo)
      .Field("ammo", &SniperScriptLPFP::ammo)
      .Field("outOfAmmo", &SniperScriptLPFP::outOfAmmo)
      .Field("bulletForce", &SniperScriptLPFP::bulletForce)
      .Field("showBulletInMagDelay", &SniperScriptLPFP::showBulletInMagDelay)
      .Field("bulletInMagRenderer", &SniperScriptLPFP::bulletInMagRenderer)
      .Field("grenadeSpawnDelay", &SniperScriptLPFP::grenadeSpawnDelay)
      .Field("scopeRenderMaterial", &SniperScriptLPFP::scopeRenderMaterial)
      .Field("fadeColor", &SniperScriptLPFP::fadeColor)
      .Field("defaultColor", &SniperScriptLPFP::defaultColor)
      .Field("randomMuzzleflash", &SniperScriptLPFP::randomMuzzleflash)
      .Field("minRandomValue", &SniperScriptLPFP::minRandomValue)
      .Field("maxRandomValue", &SniperScriptLPFP::maxRandomValue)
      .Field("randomMuzzleflashValue", &SniperScriptLPFP::randomMuzzleflashValue)
      .Field("enableMuzzleFlash", &SniperScriptLPFP::enableMuzzleFlash)
      .Field("muzzleParticles", &SniperScriptLPFP::muzzleParticles)
      .Field("enableSparks", &SniperScriptLPFP::enableSparks)
      .Field("sparkParticles", &SniperScriptLPFP::sparkParticles)
      .Field("minSparkEmission", &SniperScriptLPFP::minSparkEmission)
      .Field("maxSparkEmission", &SniperScriptLPFP::maxSparkEmission)
      .Field("mainAudioSource", &SniperScriptLPFP::mainAudioSource)
      .Field("shootAudioSource", &SniperScriptLPFP::shootAudioSource)
      .Field("timescaleText", &SniperScriptLPFP::timescaleText)
      .Field("currentWeaponText", &SniperScriptLPFP::currentWeaponText)
      .Field("currentAmmoText", &SniperScriptLPFP::currentAmmoText)
      .Field("casingPrefab", &SniperScriptLPFP::casingPrefab)
      .Field("grenadePrefab", &SniperScriptLPFP::grenadePrefab)
      .Field("AimCamera", &SniperScriptLPFP::AimCamera)
      .Field("casingSpawnPoint", &SniperScriptLPFP::casingSpawnPoint)
      .Field("bulletSpawnPoint", &SniperScriptLPFP::bulletSpawnPoint)
      .Field("grenadeSpawnPoint", &SniperScriptLPFP::grenadeSpawnPoint)
      .Field("shootSound", &SniperScriptLPFP::shootSound)
      .Field("silencerShootSound", &SniperScriptLPFP::silencerShootSound)
      .Field("takeOutSound", &SniperScriptLPFP::takeOutSound)
      .Field("holsterSound", &SniperScriptLPFP::holsterSound)
      .Field("reloadSoundOutOfAmmo", &SniperScriptLPFP::reloadSoundOutOfAmmo)
      .Field("reloadSoundAmmoLeft", &SniperScriptLPFP::reloadSoundAmmoLeft)
      .Field("aimSound", &SniperScriptLPFP::aimSound)
      .Field("soundHasPlayed", &SniperScriptLPFP::soundHasPlayed)
      .Field("ZELMIN", &SniperScriptLPFP::ZELMIN)
      .Field("CrossHair", &SniperScriptLPFP::CrossHair)
      .Field("CrossHairCount", &SniperScriptLPFP::CrossHairCount)
      .Field("Scope", &SniperScriptLPFP::Scope)
      .Field("GrenadeCountIG", &SniperScriptLPFP::GrenadeCountIG)
      .Field("GrenadeButtonInGame", &SniperScriptLPFP::GrenadeButtonInGame)
      .Method("Reload", &SniperScriptLPFP::Reload)
      .Method("AnimationCheck", &SniperScriptLPFP::AnimationCheck);
}

void SniperScriptLPFP::Awake() {
  // The rifle that woke last is the one checkGranade falls back to for its HUD objects.
  live_ = this;
  anim = GetComponent<Animator>();
  if (Renderer* r = silencerRenderer.get()) r->SetEnabled(silencer);
  mouseLook.Init(Parrent.get(), Child.get(), this);
}

void SniperScriptLPFP::Start() {
  // The magazine starts full, whatever currentAmmo was set to in content.
  currentAmmo = ammo;
  // Kept apart because the weapon text is overwritten with the out-of-ammo notice and needs the
  // name to return to.
  storedWeaponName = weaponName;
  SetText(currentWeaponText.get(), weaponName);
  if (AudioSource* s = shootAudioSource.get()) s->clip = shootSound;
}

// AutoReload raises this count before its wait and lowers it after, so one cut off in between
// would leave it raised.
void SniperScriptLPFP::OnDisable() { autoReloadsRunning_ = 0; }

void SniperScriptLPFP::OnDestroy() {
  // Cleared only by its current holder, so destroying an older rifle does not drop a newer one.
  if (live_.get() == this) live_.reset();
}

// The level's image comes first and the rifle's own is the fallback; the result may be null, which
// callers check.
Image* SniperScriptLPFP::HudImage(Image* level, ObjectRef<Image>& own) { return level ? level : own.get(); }

Image* SniperScriptLPFP::crossHairImage() {
  // Looked up on each call and not cached, so the image follows whichever level view is present at
  // that moment.
  LevelView* level = GameController::Get<LevelView>();
  return HudImage(level ? level->crossHair() : nullptr, CrossHair);
}
Image* SniperScriptLPFP::readinessRing() {
  LevelView* level = GameController::Get<LevelView>();
  return HudImage(level ? level->crossHairCount() : nullptr, CrossHairCount);
}
Image* SniperScriptLPFP::scopeImage() {
  LevelView* level = GameController::Get<LevelView>();
  return HudImage(level ? level->scope() : nullptr, Scope);
}

void SniperScriptLPFP::PlaySound(AudioSource* source, const std::shared_ptr<AudioClip>& clip) {
  // A missing clip leaves the source as it was, including any sound it is still playing.
  if (!source || !clip) return;
  source->clip = clip;
  source->Play();
}

void SniperScriptLPFP::PlayState(const std::string& state) {
  // The explicit start time of zero restarts the state even if it is already playing, which a
  // second shot during the firing animation needs.
  if (Animator* a = anim.get()) a->Play(state, 0, 0.0f);
}

void SniperScriptLPFP::Update() {
  float now = Time::time;
  Animator* a = anim.get();

  mouseLook.LookRotation(Parrent.get(), Child.get());

  // Comes before Aim, because the touch button's mode affects what "Fire2" reports there.
  ApplyAimMode();
  Image* ring = readinessRing();
  // The ring fills by one per second, so it takes a second after a shot to fill. It is display
  // only: the firing test below uses lastFired instead.
  if (ring && ring->fillAmount <= 1.0f) ring->fillAmount += Time::deltaTime;

  // Must precede the HUD lines below, which show or hide their objects by the isAiming it sets.
  Aim(now);

  if (Image* c = crossHairImage()) c->SetEnabled(!isAiming);
  if (ring) ring->SetEnabled(isAiming);
  // The scope overlay is an object of its own (the mask with the reticle over it).
  if (Image* s = scopeImage()) {
    s->SetEnabled(isAiming);
    // The object is switched only when its state differs, so SetActive is not called every frame.
    if (s->gameObject()->activeSelf() != isAiming) s->gameObject()->SetActive(isAiming);
  }
  if (Camera* g = gunCamera.get()) g->SetEnabled(!isAiming);

  // Drawn anew each frame; Fire uses whatever value is current when the shot goes off.
  if (randomMuzzleflash) randomMuzzleflashValue = Random::Range(minRandomValue, maxRandomValue);

  static const struct {
    KeyCode key;
    float scale;
    const char* text;
  } kScales[] = {{KeyCode::Alpha1, 1.0f, "1.0"},
                 {KeyCode::Alpha2, 0.5f, "0.5"},
                 {KeyCode::Alpha3, 0.25f, "0.25"},
                 {KeyCode::Alpha4, 0.1f, "0.1"},
                 {KeyCode::Alpha5, 0.0f, "0.0"}};
  // Scales the whole game's time, not just the rifle's; key 5 sets it to zero.
  for (const auto& s : kScales)
    if (Input::GetKeyDown(s.key)) {
      Time::timeScale = s.scale;
      SetText(timescaleText.get(), s.text);
    }

  SetText(currentAmmoText.get(), Str(currentAmmo));

  // Refreshes the reload and inspect flags for the tests below. Aim, earlier in the frame, still
  // worked with the previous frame's values.
  AnimationCheck();

  if (a && !isInspecting) {
    if (Input::GetKeyDown(KeyCode::Q)) PlayState("Knife Attack 1");
    if (Input::GetKeyDown(KeyCode::F)) PlayState("Knife Attack 2");
  }

  // Only starts the throw. The grenade is counted off when it appears, after the delay, so several
  // throws can pass this test on the same count.
  if (Input::GetButtonUp("Grenade") && !isInspecting && GameManager::Grenade() > 0) {
    StartCoroutine(GrenadeSpawnDelay());
    PlayState("GrenadeThrow");
  }

  if (currentAmmo != 0) {
    // Rewritten every frame with ammunition left, which is how the name comes back after a reload.
    SetText(currentWeaponText.get(), storedWeaponName);
    outOfAmmo = false;
  } else {
    SetText(currentWeaponText.get(), "OUT OF AMMO");
    outOfAmmo = true;
    if (autoReload && !isReloading) StartCoroutine(AutoReload());
  }

  // The shot goes off when the button is released. ZELMIN / fireRate is the shortest time between
  // shots in seconds: 1 and 2, for instance, would give half a second. A release that comes too
  // early is dropped, not queued.
  if (Input::GetMouseButtonUp(0) && !outOfAmmo && !isReloading && !isInspecting && !isRunning &&
      now - lastFired > ZELMIN / fireRate)
    Fire(now);

  if (Input::GetKeyDown(KeyCode::T) && a) a->SetTrigger("Inspect");

  if (Input::GetKeyDown(KeyCode::E)) {
    // The two flags move together, so each press flips both: from false, the first press holsters
    // the rifle and the next takes it out.
    holstered = !hasBeenHolstered;
    hasBeenHolstered = holstered;
    PlaySound(mainAudioSource.get(), holstered ? holsterSound : takeOutSound);
    if (a) a->SetBool("Holster", holstered);
  }

  // Allowed with rounds left, in which case Reload picks the other animation and sound.
  if (Input::GetKeyDown(KeyCode::R) && !isReloading && !isInspecting) Reload();

  bool moving = Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::S) ||
                Input::GetKey(KeyCode::D);
  // Uses isRunning from the previous frame, since the new value is worked out on the next line.
  if (a) a->SetBool("Walk", moving && !isRunning);
  // Running needs W and the left shift key together; the other movement keys only count as
  // walking.
  isRunning = Input::GetKey(KeyCode::W) && Input::GetKey(KeyCode::LeftShift);
  if (a) a->SetBool("Run", isRunning);
}

void SniperScriptLPFP::ApplyAimMode() {
  const bool toggle = PlayerSettings::AimToggle();
  // The mode is set only when it differs from the player's setting, and without a "Fire2" touch
  // button there is nothing to do.
  if (TouchButton* aim = TouchControls::FindButton("Fire2"); aim && aim->toggleModeOn() != toggle)
    aim->SetToggleMode(toggle);
}

void SniperScriptLPFP::Aim(float now) {
  Camera* g = gunCamera.get();
  // While CCTVCamera is set the main camera's field of view is left alone, and only the gun camera
  // zooms.
  Camera* m = CCTVCamera ? nullptr : MainCamera.get();
  // Used as a fraction of the remaining distance, so the zoom starts fast and slows down: going
  // from 60 to 20 at 0.1, the first frames give 56 and then 52.4.
  float t = fovSpeed * Time::deltaTime;
  bool wanted = Input::GetButton("Fire2") && !isReloading && !isRunning && !isInspecting;
  if (wanted) {
    // Despite its name this is the last time aiming was held, not a shot; the release test below
    // measures from it.
    lastAimFired = now;
    if (g) g->fieldOfView = Mathf::Lerp(g->fieldOfView, aimFOV, t);
    if (m) m->fieldOfView = Mathf::Lerp(m->fieldOfView, aimFOV, t);
    if (scopeRenderMaterial) scopeRenderMaterial->color = defaultColor;
    isAiming = true;
    if (Animator* a = anim.get()) a->SetBool("Aim", true);
    if (g) g->transform()->SetLocalPosition(AimCameraPosition);
    if (Animator* clip = AimCamera.get()) clip->SetBool("Aim", true);
    // Plays the sound once per aim, since this branch runs on every frame the button is held.
    // Lowering the rifle arms it again.
    if (!soundHasPlayed) {
      PlaySound(mainAudioSource.get(), aimSound);
      soundHasPlayed = true;
    }
  } else if (now - lastAimFired > ZELMIN / fireAimRate) {
    // Reached only once ZELMIN / fireAimRate seconds have passed since aiming was last held. Until
    // then isAiming stays true and the zoom stands still, so a brief break in the input does not
    // drop the scope.
    isAiming = false;
    if (g) g->fieldOfView = Mathf::Lerp(g->fieldOfView, defaultFov, t);
    if (m) m->fieldOfView = Mathf::Lerp(m->fieldOfView, defaultFov, t);
    if (scopeRenderMaterial) scopeRenderMaterial->color = fadeColor;
    if (Animator* clip = AimCamera.get()) clip->SetBool("Aim", false);
    if (Animator* a = anim.get()) a->SetBool("Aim", false);
    if (g) g->transform()->SetLocalPosition(DefautCameraPosition);
    soundHasPlayed = false;
  }
}

// Expects the caller to have checked ammunition, timing and state, as Update does; it tests none
// of them itself.
void SniperScriptLPFP::Fire(float now) {
  lastFired = now;
  if (PlayerShooting* ps = playerShooting.get()) ps->Shoot();
  if (Image* ring = readinessRing()) ring->fillAmount = 0.0f;
  // After the last round outOfAmmo is still false for the rest of this frame; Update sets it on
  // the next one, before its firing test.
  --currentAmmo;

  // The silenced sound needs both the flag and a silencer renderer, while the flag alone is enough
  // to suppress the flash below.
  bool fitted = silencer && silencerRenderer;
  PlaySound(shootAudioSource.get(), fitted ? silencerShootSound : shootSound);
  PlayState(isAiming ? "Aim Fire" : "Fire");

  ParticleSystem* flash = muzzleParticles.get();
  if (randomMuzzleflash) {
    // In random mode only a draw of exactly 1 shows anything, so a wider range makes flashes
    // rarer. Sparks appear in this mode alone.
    if (randomMuzzleflashValue == 1) {
      if (enableSparks)
        if (ParticleSystem* s = sparkParticles.get()) s->Emit(Random::Range(minSparkEmission, maxSparkEmission));
      if (enableMuzzleFlash && !silencer && flash) flash->Emit(1);
    }
  } else if (!silencer && flash && (isAiming || enableMuzzleFlash)) {
    flash->Emit(1);
  }

  // Without a pool or a free bullet only the flying bullet is left out; the shot, its sound and
  // the spent round have already been dealt with.
  if (BulletPoll* pool = BulletPoll::SharedInstance.get())
    if (GameObject* bullet = pool->GetPooledObject()) {
      Transform* at = bulletSpawnPoint ? bulletSpawnPoint.get() : transform();
      // Placed before it is activated, so it does not appear for a moment where it was last used.
      bullet->transform()->SetPositionAndRotation(at->position(), at->rotation());
      bullet->SetActive(true);
      // Flies along the main camera's view and not the barrel, so it heads where the player looks
      // even though it starts at the spawn point.
      Vector3 dir = MainCamera ? MainCamera->transform()->forward() : at->forward();
      if (Rigidbody* rb = bullet->GetComponent<Rigidbody>()) rb->SetVelocity(dir * bulletForce);
    }

  if (casingPrefab) {
    Transform* at = casingSpawnPoint ? casingSpawnPoint.get() : transform();
    casingPrefab->Instantiate(at->position(), at->rotation());
  }
}

void SniperScriptLPFP::AnimationCheck() {
  Animator* a = anim.get();
  if (!a) {
    // Without an animator neither flag could ever clear again, so both are held false and nothing
    // is blocked.
    isReloading = isInspecting = false;
    return;
  }
  auto info = a->GetCurrentAnimatorStateInfo(0);
  // Either reload counts, and the flag falls by itself once the animator leaves the state.
  isReloading = info.IsName(kReloadOutOfAmmo) || info.IsName(kReloadAmmoLeft);
  isInspecting = info.IsName("Inspect");
}

void SniperScriptLPFP::ReloadOutOfAmmo() {
  PlayState(kReloadOutOfAmmo);
  PlaySound(mainAudioSource.get(), reloadSoundOutOfAmmo);
  if (Renderer* r = bulletInMagRenderer.get()) {
    // The magazine's bullet is hidden while it is shown empty, and ShowBulletInMag brings it back
    // after its delay.
    r->SetEnabled(false);
    StartCoroutine(ShowBulletInMag());
  }
}

void SniperScriptLPFP::Reload() {
  if (KillCamera* cut = KillCamera::instance()) cut->Reload();
  // Read before it is cleared below, as it decides between the empty and the partial reload.
  if (outOfAmmo) {
    ReloadOutOfAmmo();
  } else {
    PlayState(kReloadAmmoLeft);
    PlaySound(mainAudioSource.get(), reloadSoundAmmoLeft);
    if (Renderer* r = bulletInMagRenderer.get()) r->SetEnabled(true);
  }
  outOfAmmo = false;
  // The rounds are there at once, not at the end of the animation; what holds back firing
  // meanwhile is isReloading, picked up by AnimationCheck.
  currentAmmo = ammo;
}

Coroutine SniperScriptLPFP::AutoReload() {
  ++autoReloadsRunning_;
  co_await WaitForSeconds(autoReloadDelay);
  --autoReloadsRunning_;
  // The cut to the sniper character only while there are enemies to come back to.
  if (LevelView* level = GameController::Get<LevelView>(); level && level->allSpawnEnemyCount() != 0)
    if (KillCamera* cut = KillCamera::instance()) cut->Reload();
  // Puts the shooting object on the layer that raycasts skip by default.
  if (PlayerShooting* ps = playerShooting.get()) ps->gameObject()->SetLayer(LayerMask::kIgnoreRaycast);
  // Tested again after the wait, because a manual reload may have come first; then the animation
  // is not replayed, though the magazine is still filled.
  if (outOfAmmo) ReloadOutOfAmmo();
  outOfAmmo = false;
  currentAmmo = ammo;
}

Coroutine SniperScriptLPFP::ShowBulletInMag() {
  co_await WaitForSeconds(showBulletInMagDelay);
  // Fetched again after the wait, as the renderer may have gone in the meantime.
  if (Renderer* r = bulletInMagRenderer.get()) r->SetEnabled(true);
}

Coroutine SniperScriptLPFP::GrenadeSpawnDelay() {
  co_await WaitForSeconds(grenadeSpawnDelay);
  // Throws in quick succession may outrun the grenades held: the last one thrown spends the last.
  if (!grenadePrefab || GameManager::Grenade() <= 0) co_return;
  Transform* at = grenadeSpawnPoint ? grenadeSpawnPoint.get() : transform();
  grenadePrefab->Instantiate(at->position(), at->rotation());
  // Called only once the grenade exists, so a throw that ends early costs nothing.
  checkGranade();
}

void SniperScriptLPFP::checkGranade() {
  // GameManager holds the count, so it is read, lowered and written back there, not kept on the
  // rifle.
  int count = GameManager::Grenade() - 1;
  GameManager::SetGrenade(count);
  LevelControl* level = GameController::Get<LevelControl>();
  SniperScriptLPFP* rifle = live_.get();
  Text* text = level ? level->grenadeCount() : nullptr;
  // The level's text is preferred, and the live rifle's own is used only when the level gives
  // none; the button below follows the same rule.
  if (!text && rifle) text = rifle->GrenadeCountIG.get();
  SetText(text, Str(count));
  GameObject* button = level ? level->grenadeButtonInGame() : nullptr;
  if (!button && rifle) button = rifle->GrenadeButtonInGame.get();
  // Throwing the last grenade takes the count from 1 to 0 and hides the button. Nothing here shows
  // it again.
  if (count <= 0 && button) button->SetActive(false);
}

}  // namespace sl::game
