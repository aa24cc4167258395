/*
 * Registers the weapon classes with the content system in a single call that must come before
 * content naming them is read. Three kinds of registration are used: object types, which go in by
 * class alone; one interface reference, which goes in with a describing text; and one plain
 * record, whose fields are spelled out here. Classes such as SliderHandler and SceneAtmosphere
 * list their own fields in a Reflect method, so a new field on one of them needs no change here.
 */
#include "game/weapon/RegisterWeaponTypes.h"

#include "engine/content/ContentFieldKinds.h"
#include "engine/content/RecordInfo.h"
#include "game/links/InterfaceRefKind.h"
#include "game/weapon/AICharacterControl.h"
#include "game/weapon/AimScript.h"
#include "game/weapon/AutoTarget.h"
#include "game/weapon/BulletCamera.h"
#include "game/weapon/BulletPoll.h"
#include "game/weapon/BulletScript.h"
#include "game/weapon/BulletTrace.h"
#include "game/weapon/Bulletparticle.h"
#include "game/weapon/CameraFollow.h"
#include "game/weapon/CameraShake.h"
#include "game/weapon/CursorTrack.h"
#include "game/weapon/Duman.h"
#include "game/weapon/DumanPool.h"
#include "game/weapon/ExplosionShake.h"
#include "game/weapon/FastShot_Dynamic.h"
#include "game/weapon/FastShot_Static.h"
#include "game/weapon/FieldOfViewFitter.h"
#include "game/weapon/GasTankScript.h"
#include "game/weapon/GrenadeScript.h"
#include "game/weapon/GuiDecal.h"
#include "game/weapon/HealthManager.h"
#include "game/weapon/HitCheck.h"
#include "game/weapon/HitPoll.h"
#include "game/weapon/KillCamera.h"
#include "game/weapon/KillPoll.h"
#include "game/weapon/LaserScript.h"
#include "game/weapon/LookAtCamera.h"
#include "game/weapon/LookAtFollower.h"
#include "game/weapon/MouseLookClamp.h"
#include "game/weapon/PlayerCheck.h"
#include "game/weapon/PlayerMove.h"
#include "game/weapon/PlayerShooting.h"
#include "game/weapon/RayTest.h"
#include "game/weapon/RotateAroundCamera.h"
#include "game/weapon/SceneAtmosphere.h"
#include "game/weapon/SliderHandler.h"
#include "game/weapon/ScopeReadout.h"
#include "game/weapon/SniperScriptLPFP.h"
#include "game/weapon/SpentCase.h"
#include "game/weapon/TargetScript.h"
#include "game/weapon/TimeScaleReadout.h"

namespace sl::game {

// The class is passed as a template argument, so a new component needs both its include above and
// a line in this list. The calls return nothing that is looked at, and the function keeps no
// record of having run.
void RegisterWeaponTypes() {
  ContentFieldKinds::RegisterObjectType<HealthManager>();
  ContentFieldKinds::RegisterObjectType<HitCheck>();
  ContentFieldKinds::RegisterObjectType<PlayerShooting>();
  ContentFieldKinds::RegisterObjectType<BulletPoll>();
  ContentFieldKinds::RegisterObjectType<HitPoll>();
  ContentFieldKinds::RegisterObjectType<KillPoll>();
  ContentFieldKinds::RegisterObjectType<DumanPool>();
  ContentFieldKinds::RegisterObjectType<BulletScript>();
  ContentFieldKinds::RegisterObjectType<BulletTrace>();
  ContentFieldKinds::RegisterObjectType<BulletCamera>();
  ContentFieldKinds::RegisterObjectType<TimeScaleReadout>();
  // ScopeReadout has a field that refers to SniperScriptLPFP, which is registered further down, so
  // the list is not sorted by which class refers to which.
  ContentFieldKinds::RegisterObjectType<ScopeReadout>();
  ContentFieldKinds::RegisterObjectType<Duman>();
  ContentFieldKinds::RegisterObjectType<Bulletparticle>();
  ContentFieldKinds::RegisterObjectType<SniperScriptLPFP>();
  ContentFieldKinds::RegisterObjectType<FastShot_Static>();
  ContentFieldKinds::RegisterObjectType<FastShot_Dynamic>();
  // Its Reflect exposes the ValueChanged method as well as fields, and its cam field refers to
  // RotateAroundCamera, also registered later.
  ContentFieldKinds::RegisterObjectType<SliderHandler>();
  ContentFieldKinds::RegisterObjectType<AICharacterControl>();
  ContentFieldKinds::RegisterObjectType<AutoTarget>();
  ContentFieldKinds::RegisterObjectType<AimScript>();
  ContentFieldKinds::RegisterObjectType<LookAtCamera>();
  ContentFieldKinds::RegisterObjectType<CursorTrack>();
  ContentFieldKinds::RegisterObjectType<PlayerMove>();
  ContentFieldKinds::RegisterObjectType<RayTest>();
  ContentFieldKinds::RegisterObjectType<GuiDecal>();
  ContentFieldKinds::RegisterObjectType<RotateAroundCamera>();
  ContentFieldKinds::RegisterObjectType<CameraShake>();
  ContentFieldKinds::RegisterObjectType<CameraFollow>();
  ContentFieldKinds::RegisterObjectType<LaserScript>();
  ContentFieldKinds::RegisterObjectType<TargetScript>();
  ContentFieldKinds::RegisterObjectType<GasTankScript>();
  ContentFieldKinds::RegisterObjectType<GrenadeScript>();
  ContentFieldKinds::RegisterObjectType<ExplosionShake>();
  // Fields that content leaves out keep the defaults written in the class, for example fog from 80
  // to 420 world units.
  ContentFieldKinds::RegisterObjectType<SceneAtmosphere>();
  ContentFieldKinds::RegisterObjectType<SpentCase>();
  ContentFieldKinds::RegisterObjectType<LookAtFollower>();
  ContentFieldKinds::RegisterObjectType<FieldOfViewFitter>();
  ContentFieldKinds::RegisterObjectType<KillCamera>();
  ContentFieldKinds::RegisterObjectType<PlayerCheck>();
  // IntroCharacter is registered as something a field can refer to, with a text describing it, and
  // not as an object type like the classes above.
  RegisterInterfaceRef<IntroCharacter>("character event (CharacterEvent)");

  // MouseLookClamp has its fields bound here, each content name paired with a pointer to the
  // member that takes the value. Renaming a member only needs its pointer changed, while changing
  // the quoted name cuts off content that uses it. A member added to the struct cannot be set from
  // content through this record until it gets a line here.
  RecordInfo::Register<MouseLookClamp>("MouseLookClamp")
      .Field("XSensitivity", &MouseLookClamp::XSensitivity)
      .Field("YSensitivity", &MouseLookClamp::YSensitivity)
      .Field("clampVerticalRotation", &MouseLookClamp::clampVerticalRotation)
      .Field("clampHorizontalRotation", &MouseLookClamp::clampHorizontalRotation)
      .Field("MinimumX", &MouseLookClamp::MinimumX)
      .Field("MaximumX", &MouseLookClamp::MaximumX)
      .Field("MinimumY", &MouseLookClamp::MinimumY)
      .Field("MaximumY", &MouseLookClamp::MaximumY)
      .Field("smooth", &MouseLookClamp::smooth)
      .Field("smoothTime", &MouseLookClamp::smoothTime)
      .Field("AimOn", &MouseLookClamp::AimOn)
      .Field("AimOff", &MouseLookClamp::AimOff);
}

}  // namespace sl::game
