/*
 * Covers one asynchronous scene load at a time and decides when the loaded scene may activate.
 * Show takes the operation, bars its activation and fills in the mission's artwork; Update then
 * draws the progress each frame, lifts the bar after the minimum time, and once the load is done
 * runs the ad cadence and starts the fade, which ends in Hide. Instance points to the one
 * surviving screen, so other code reaches it without a scene reference.
 */
#include "game/scenes/LoadingScreen.h"

#include <cmath>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsController.h"
#include "game/progress/GameManager.h"
#include "game/scenes/SpriteContainer.h"

namespace sl::game {

void LoadingScreen::Reflect(TypeBuilder<LoadingScreen>& t) {
  t.Field("spritePack", &LoadingScreen::spritePack);
  t.Field("BackroudImage", &LoadingScreen::BackroudImage);
  t.Field("TutText", &LoadingScreen::TutText);
  t.Field("missionText", &LoadingScreen::missionText);
  t.Field("SliderFillRectTransform", &LoadingScreen::SliderFillRectTransform);
  t.Field("percentLoadedText", &LoadingScreen::percentLoadedText);
  t.Field("hideProgressBar", &LoadingScreen::hideProgressBar);
  t.Field("hidePercentageText", &LoadingScreen::hidePercentageText);
  t.Field("fadeGroup", &LoadingScreen::fadeGroup);
  t.Field("fadeOutSeconds", &LoadingScreen::fadeOutSeconds);
  t.Field("adsController", &LoadingScreen::adsController);
  t.Method("Hide", &LoadingScreen::Hide);
  t.Method("Configure", &LoadingScreen::Configure);
  t.Method("SetProgress", &LoadingScreen::SetProgress);
}

void LoadingScreen::Awake() {
  if (Instance) {
    // Show tests this flag, so a second copy ignores loads handed to it while its destruction is
    // pending.
    duplicate_ = true;
    Object::Destroy(gameObject());
    return;
  }
  Instance = this;
  // The root is marked, not just this object, so that the parents the screen hangs under outlive
  // the scene change with it.
  Object::DontDestroyOnLoad(transform()->root()->gameObject());
  Configure();
  Hide();
}

void LoadingScreen::OnDestroy() {
  // A destroyed duplicate must leave the pointer to the surviving screen alone.
  if (Instance == this) Instance = nullptr;
}

void LoadingScreen::Configure() {
  if (Text* label = percentLoadedText.get()) label->gameObject()->SetActive(!hidePercentageText);
  if (!fadeGroup) fadeGroup = GetComponent<CanvasGroup>();
}

void LoadingScreen::Show(std::shared_ptr<AsyncOperation> loadingOperation) {
  if (duplicate_) return;
  gameObject()->SetActive(true);
  // A load still held from an earlier Show would block every later load: let it go.
  if (currentLoadingOperation && currentLoadingOperation != loadingOperation)
    currentLoadingOperation->allowSceneActivation = true;
  currentLoadingOperation = std::move(loadingOperation);
  // Update lifts this bar once timeElapsed reaches MIN_TIME_TO_SHOW; a null operation is accepted
  // here and makes the next Update hide the screen.
  if (currentLoadingOperation) currentLoadingOperation->allowSceneActivation = false;
  SetProgress(0.0f);
  timeElapsed = 0.0f;
  TriggerShow();
  isLoading = true;
  didTriggerFadeOutAnimation = false;

  int mission = GameManager::MissionCount();
  const SpriteContainer* pack = spritePack.get();
  const LoadingUI* entry = pack ? pack->Entry(mission) : nullptr;
  // A missing entry costs only the artwork: the load is already being tracked, so Update still
  // brings it to its end behind the previous picture.
  if (!entry) {
    Debug::LogError("Loading screen: no picture for mission " + std::to_string(mission));
    return;
  }
  if (Image* image = BackroudImage.get()) image->sprite = entry->Sprite;
  if (Text* hint = TutText.get()) hint->SetText(entry->IdleTextString);
  if (Text* title = missionText.get()) title->SetText(MissionTitle(mission, entry->Name));
}

std::string LoadingScreen::MissionTitle(int mission, const std::string& title) {
  if (mission <= 0) return title;
  return "MISSION " + std::to_string(mission) + " \u00b7 " + title;
}

void LoadingScreen::Update() {
  if (fading_) {
    fadeLeft_ -= Time::unscaledDeltaTime;
    // Alpha is the share of the fade still left: with 0.35 s in total and 0.07 s to go it is 0.2.
    // A zero length gives 0 at once instead of dividing by zero.
    if (CanvasGroup* g = fadeGroup.get()) g->alpha = fadeOutSeconds > 0.0f ? std::max(0.0f, fadeLeft_ / fadeOutSeconds) : 0.0f;
  }
  if (isLoading) {
    AsyncOperation* op = currentLoadingOperation.get();
    if (!op) {
      Hide();
      return;
    }
    SetProgress(op->progress());
    // isLoading stays true through the fade, so a finished load comes by here every frame until
    // Hide; the flag sends it into this branch and keeps the ad cadence and the fade from starting
    // twice.
    if (!op->isDone() || didTriggerFadeOutAnimation) {
      timeElapsed += Time::unscaledDeltaTime;
      if (timeElapsed >= MIN_TIME_TO_SHOW) op->allowSceneActivation = true;
    } else {
      if (AdsController* ads = adsController.get()) {
        ads->Handle();
      } else {
        AdsController::RunCadence();
      }
      TriggerHide();
      didTriggerFadeOutAnimation = true;
    }
  }
  // Tested after the loading block so that a fade of zero length, started just above, hides the
  // screen in the same frame.
  if (fading_ && fadeLeft_ <= 0.0f) Hide();
}

void LoadingScreen::SetProgress(float progress) {
  barFillLocalScale.x = progress;
  if (Slider* bar = SliderFillRectTransform.get()) bar->SetValue(progress);
  if (Text* label = percentLoadedText.get()) label->SetText(PercentText(progress));
}

std::string LoadingScreen::PercentText(float progress) {
  // Rounding up means the label can reach 100% before the load does: 0.991 gives 99.1 and reads as
  // 100%.
  return "Loading..." + std::to_string(static_cast<int>(std::ceil(progress * 100.0f))) + "%";
}

void LoadingScreen::Hide() {
  gameObject()->SetActive(false);
  isLoading = false;
  currentLoadingOperation.reset();
  fading_ = false;
}

// Cancels a fade still running from the previous load; otherwise its countdown would go on and
// hide the screen during the new one.
void LoadingScreen::TriggerShow() {
  fading_ = false;
  if (CanvasGroup* g = fadeGroup.get()) g->alpha = 1.0f;
}

void LoadingScreen::TriggerHide() {
  fading_ = true;
  // Update subtracts time before it can call this, so the countdown loses nothing until the next
  // frame.
  fadeLeft_ = fadeOutSeconds;
}

}  // namespace sl::game
