/*
 * Compares the saved settings with what the engine currently holds and passes on only the
 * differences, so running it every frame makes no needless engine calls. Install does the same
 * work immediately.
 */
#include "game/progress/SettingsApplier.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/input/TouchControls.h"
#include "engine/services/Device.h"
#include "game/progress/PlayerSettings.h"

namespace sl::game {

void SettingsApplier::Install(Application& app) {
  // A second Install adds no second subsystem, but still applies the settings below.
  if (!app.GetSubsystem<SettingsApplier>()) app.AddSubsystem(std::make_unique<SettingsApplier>());
  ApplyTouchLayout();
  ApplyFramePacing();
}

void SettingsApplier::BeginFrame() {
  ApplyTouchLayout();
  ApplyFramePacing();
}

void SettingsApplier::ApplyTouchLayout() {
  TouchLayout layout;
  layout.leftHanded = PlayerSettings::LeftHanded();
  layout.buttonScale = PlayerSettings::ButtonScale();
  layout.opacity = PlayerSettings::ButtonOpacity();
  // The layout is compared as a whole, so one changed field resends all three.
  if (!(TouchControls::layout() == layout)) TouchControls::SetLayout(layout);
}

void SettingsApplier::ApplyFramePacing() {
  Device& device = Device::Get();
  const int cap = PlayerSettings::FrameCap();
  const int vsync = PlayerSettings::VSync() ? 1 : 0;
  if (device.targetFrameRate() != cap) device.SetTargetFrameRate(cap);
  if (device.vSyncCount() != vsync) device.SetVSyncCount(vsync);
}

}  // namespace sl::game
