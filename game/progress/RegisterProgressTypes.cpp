/*
 * Registers the component types of progress and settings with the content system, one call for
 * each type, so that content can create them. It has to run before content that uses these types
 * is loaded.
 */
#include "game/progress/RegisterProgressTypes.h"

#include "engine/content/ContentFieldKinds.h"
#include "game/progress/FirebaseInGame.h"
#include "game/progress/Firebase_Analytics.h"
#include "game/progress/Firebase_Remote.h"
#include "game/progress/GameManager_Korvid.h"
#include "game/progress/SettingChoice.h"
#include "game/progress/SettingSlider.h"
#include "game/progress/SettingSwitch.h"
#include "game/progress/SettingUI.h"
#include "game/progress/SettingsPanel.h"
#include "game/progress/Settings.h"
#include "game/progress/SoundManager.h"
#include "game/progress/StartupSceneManager.h"
#include "game/progress/TextLangugae.h"
#include "game/progress/ToggleController.h"

namespace sl::game {

// A new component here needs both its include above and a line below; one left out still compiles
// but is not registered by this function. GameManager, PlayerData and PlayerSettings are absent
// because they are not components and offer only static members.
void RegisterProgressTypes() {
  ContentFieldKinds::RegisterObjectType<StartupSceneManager>();
  ContentFieldKinds::RegisterObjectType<Firebase_Remote>();
  ContentFieldKinds::RegisterObjectType<Firebase_Analytics>();
  ContentFieldKinds::RegisterObjectType<FirebaseInGame>();
  ContentFieldKinds::RegisterObjectType<Settings>();
  ContentFieldKinds::RegisterObjectType<ToggleController>();
  ContentFieldKinds::RegisterObjectType<SettingUI>();
  ContentFieldKinds::RegisterObjectType<SettingsPanel>();
  ContentFieldKinds::RegisterObjectType<SettingSwitch>();
  ContentFieldKinds::RegisterObjectType<SettingChoice>();
  ContentFieldKinds::RegisterObjectType<SettingSlider>();
  ContentFieldKinds::RegisterObjectType<SoundManager>();
  ContentFieldKinds::RegisterObjectType<TextLangugae>();
  ContentFieldKinds::RegisterObjectType<GameManager_Korvid>();
}

}  // namespace sl::game
