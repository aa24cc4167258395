/*
 * Announces the scene components and the mission picture record to the content system, in one
 * call. It has to run before content that uses these types is read.
 */
#include "game/scenes/RegisterScenesTypes.h"

#include "engine/content/ContentFieldKinds.h"
#include "engine/content/RecordInfo.h"
#include "game/scenes/CheckLoader.h"
#include "game/scenes/LoadingScreen.h"
#include "game/scenes/LoadingUI.h"
#include "game/scenes/MainMenu_Korvid.h"
#include "game/scenes/MissionPreview.h"
#include "game/scenes/SceneTransitioner.h"
#include "game/scenes/Splash.h"
#include "game/scenes/SpriteContainer.h"
#include "game/scenes/StartAnimation.h"
#include "game/scenes/StartBtAniFalse.h"

namespace sl::game {

void RegisterScenesTypes() {
  // LoadingUI is a plain struct with no Reflect of its own, so its fields are named here; the
  // components below list theirs in their own Reflect. SpriteContainer holds a list of these
  // records.
  RecordInfo::Register<LoadingUI>("LoadingUI")
      .Field("Name", &LoadingUI::Name)
      .Field("Sprite", &LoadingUI::Sprite)
      .Field("IdleTextString", &LoadingUI::IdleTextString);
  ContentFieldKinds::RegisterObjectType<LoadingScreen>();
  ContentFieldKinds::RegisterObjectType<SpriteContainer>();
  ContentFieldKinds::RegisterObjectType<SceneTransitioner>();
  ContentFieldKinds::RegisterObjectType<Splash>();
  ContentFieldKinds::RegisterObjectType<MainMenu_Korvid>();
  ContentFieldKinds::RegisterObjectType<MissionPreview>();
  ContentFieldKinds::RegisterObjectType<CheckLoader>();
  ContentFieldKinds::RegisterObjectType<StartAnimation>();
  ContentFieldKinds::RegisterObjectType<StartBtAniFalse>();
}

}  // namespace sl::game
