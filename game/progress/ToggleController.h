#pragma once
// An animated on/off settings switch that keeps its state in the saved store under its own
// object name ("ToggleMusic", "ToggleHDGraphic", "ToggleVibration") and applies it to the
// settings it drives. A switch never toggled keeps the state the scene gives it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace sl {
class Image;
class RectTransform;
}  // namespace sl

namespace sl::game {

class ToggleController : public Component {
  SL_OBJECT(ToggleController, Component)

 public:
  // Animation progress [0, 1], shared by every switch.
  static inline float t = 0.0f;

  bool Audio = false;     // drives the music
  bool Graphic = false;   // drives the quality level
  bool vibrator = false;  // drives the weapon's vibration
  bool isOn = false;      // the scene's state until the switch has stored its own
  Color onColorBg = Color::green;
  Color offColorBg = Color::gray;
  ObjectRef<Image> toggleBgImage;          // the switch's background
  ObjectRef<RectTransform> toggle;         // the switch's rectangle
  ObjectRef<GameObject> handle;            // the moving knob
  ObjectRef<RectTransform> handleTransform;
  float handleSize = 0.0f;    // knob width [Units: canvas]
  float onPosX = 0.0f;        // knob x when on [Units: canvas]
  float offPosX = 0.0f;       // knob x when off [Units: canvas]
  float handleOffset = 0.0f;  // inset of the knob from the edge [Units: canvas]
  ObjectRef<GameObject> onIcon;
  ObjectRef<GameObject> offIcon;
  float speed = 1.0f;         // each blend step advances t by speed x frame time [Units: 1/s]
  bool switching = false;     // the animation runs

  void Awake() override;
  void Start() override;
  void Update() override;

  // Starts the switch animation (bound to the switch's click).
  void Switching();

 private:
  // Background, knob and icons at rest for the current state.
  void PaintResting();
  // Hands the state to the settings it drives.
  void Apply();
  void SetIconAlpha(GameObject* icon, float alpha);
};

}  // namespace sl::game
