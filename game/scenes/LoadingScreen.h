#pragma once
// The persistent loading screen: covers an asynchronous scene load with the mission's picture,
// its number and title, a hint, a progress bar and a percentage; holds the new scene back for at least
// MIN_TIME_TO_SHOW; once the new scene is active runs the interstitial cadence once and fades
// out. Times are unscaled, so a frozen game clock never traps a load.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace sl {
class AsyncOperation;
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace sl

namespace sl::game {

class AdsController;
class SpriteContainer;

class LoadingScreen : public Component {
  SL_OBJECT(LoadingScreen, Component)

 public:
  static inline LoadingScreen* Instance = nullptr;
  static constexpr float MIN_TIME_TO_SHOW = 1.0f;  // seconds the screen stays up before activation

  ObjectRef<SpriteContainer> spritePack;   // pictures and hints per mission
  ObjectRef<Image> BackroudImage;          // background picture
  ObjectRef<Text> TutText;                 // hint text
  ObjectRef<Text> missionText;             // the mission's number and title
  std::shared_ptr<AsyncOperation> currentLoadingOperation;  // null when idle
  bool isLoading = false;                  // from Show until Hide
  Vector3 barFillLocalScale = Vector3::one;  // x: the last progress drawn [0, 1]
  ObjectRef<Slider> SliderFillRectTransform; // the progress bar
  ObjectRef<Text> percentLoadedText;       // "Loading...NN%"
  float timeElapsed = 0.0f;                // seconds since Show [Units: s]
  bool hideProgressBar = false;            // a setting; no flow reads it
  bool hidePercentageText = false;         // hides the percentage label
  ObjectRef<CanvasGroup> fadeGroup;        // faded out at the end; none: the screen just goes
  float fadeOutSeconds = 0.35f;            // length of the fade-out [Limit: >= 0] [Units: s]
  bool didTriggerFadeOutAnimation = false; // the fade-out began for the current load
  ObjectRef<AdsController> adsController;  // the interstitial cadence

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Covers a load the caller has just started; the load is held until the screen allows it.
  void Show(std::shared_ptr<AsyncOperation> loadingOperation);
  // Draws a progress value in [0, 1].
  void SetProgress(float progress);
  // Takes the screen down (the end of the fade-out).
  void Hide();
  // Applies hidePercentageText and finds the fade group.
  void Configure();

  // "MISSION 3 · The alarm"; before the first mission only the title.
  static std::string MissionTitle(int mission, const std::string& title);
  // "Loading..." and the percentage rounded up: 0.25 -> "Loading...25%".
  static std::string PercentText(float progress);
  // True while the fade-out runs.
  bool fading() const { return fading_; }

 private:
  void TriggerShow();
  void TriggerHide();
  bool duplicate_ = false;
  bool fading_ = false;
  float fadeLeft_ = 0.0f;
};

}  // namespace sl::game
