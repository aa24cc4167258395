/*
 * Enters the AI types into the engine's registries in one pass: components first, then the asset
 * classes, then the asset folders, and last the layout and links of a transition. Components go to
 * ContentFieldKinds, while states, stats, decisions and actions go to TypeRegistry under their own
 * class. AssetCache then ties a folder to one type, which for decisions and actions is the base
 * class. A new decision or action therefore belongs in the class list, and its folder entry
 * already exists. The closing link entry exists because states own each other through shared
 * pointers.
 */
#include "game/ai/RegisterAiTypes.h"

#include "engine/content/AssetCache.h"
#include "engine/content/ContentFieldKinds.h"
#include "engine/content/RecordInfo.h"
#include "game/ai/AdvanceCoverDecision.h"
#include "game/ai/AiCAR_SU.h"
#include "game/ai/CivilHealth.h"
#include "game/ai/GunmanControl.h"
#include "game/ai/SurroundTarget.h"
#include "game/ai/UFOLine.h"
#include "game/ai/UfoHealth.h"
#include "game/ai/ZombiHealth.h"
#include "game/ai/AlertManagement.h"
#include "game/ai/AttackAction.h"
#include "game/ai/BillboardManager.h"
#include "game/ai/CarBeng.h"
#include "game/ai/ClassStats.h"
#include "game/ai/CharacterBody.h"
#include "game/ai/CharacterPoses.h"
#include "game/ai/CharacterEvent.h"
#include "game/ai/ClearShotDecision.h"
#include "game/ai/CoverLookup.h"
#include "game/ai/DebugAimAction.h"
#include "game/ai/DestroyAfter.h"
#include "game/ai/RagdollRest.h"
#include "game/ai/EndBurstDecision.h"
#include "game/ai/EnemyAnimation.h"
#include "game/ai/EnemyHealth.h"
#include "game/ai/EngageDecision.h"
#include "game/ai/ExitFocusAction.h"
#include "game/ai/ExplosiveBarrelScript.h"
#include "game/ai/FeelAlertDecision.h"
#include "game/ai/FindCoverAction.h"
#include "game/ai/FocusDecision.h"
#include "game/ai/FocusMoveAction.h"
#include "game/ai/GeneralStats.h"
#include "game/ai/GoToShotSpotAction.h"
#include "game/ai/HealthBillboardManager.h"
#include "game/ai/HearDecision.h"
#include "game/ai/IdleStarter.h"
#include "game/ai/IgnoreNaviaqtor.h"
#include "game/ai/LookCordinat.h"
#include "game/ai/LookDecision.h"
#include "game/ai/MapVariation.h"
#include "game/ai/NavMeshCleaner.h"
#include "game/ai/NavMeshEdit.h"
#include "game/ai/NearEnemy.h"
#include "game/ai/PatrolAction.h"
#include "game/ai/RandoomMap.h"
#include "game/ai/ReachedPointDecision.h"
#include "game/ai/ReloadAction.h"
#include "game/ai/ReturnToCoverAction.h"
#include "game/ai/SearchAction.h"
#include "game/ai/ShotTracer.h"
#include "game/ai/SpawnPointGizmo.h"
#include "game/ai/SpotFocusAction.h"
#include "game/ai/State.h"
#include "game/ai/StateController.h"
#include "game/ai/TakeCoverAction.h"
#include "game/ai/TakeCoverDecision.h"
#include "game/ai/TargetDeadDecision.h"
#include "game/ai/WaitedDecision.h"
#include "game/links/InterfaceRefKind.h"

namespace sl::game {

void RegisterAiTypes() {
  CharacterPoses::Register();
  // One call registers one component type. Nothing is found by scanning, so a new component needs
  // its own line here.
  ContentFieldKinds::RegisterObjectType<StateController>();
  ContentFieldKinds::RegisterObjectType<EnemyAnimation>();
  ContentFieldKinds::RegisterObjectType<EnemyHealth>();
  ContentFieldKinds::RegisterObjectType<NearEnemy>();
  ContentFieldKinds::RegisterObjectType<AlertManagement>();
  ContentFieldKinds::RegisterObjectType<CoverLookup>();
  ContentFieldKinds::RegisterObjectType<BillboardManager>();
  ContentFieldKinds::RegisterObjectType<CharacterBody>();
  ContentFieldKinds::RegisterObjectType<HealthBillboardManager>();
  ContentFieldKinds::RegisterObjectType<DestroyAfter>();
  ContentFieldKinds::RegisterObjectType<RagdollRest>();
  ContentFieldKinds::RegisterObjectType<ShotTracer>();
  ContentFieldKinds::RegisterObjectType<CharacterEvent>();
  ContentFieldKinds::RegisterObjectType<LookCordinat>();
  ContentFieldKinds::RegisterObjectType<AiCAR_SU>();
  ContentFieldKinds::RegisterObjectType<CivilHealth>();
  ContentFieldKinds::RegisterObjectType<GunmanControl>();
  ContentFieldKinds::RegisterObjectType<SurroundTarget>();
  ContentFieldKinds::RegisterObjectType<UFOLine>();
  ContentFieldKinds::RegisterObjectType<UfoHealth>();
  ContentFieldKinds::RegisterObjectType<ZombiHealth>();
  ContentFieldKinds::RegisterObjectType<ExplosiveBarrelScript>();
  ContentFieldKinds::RegisterObjectType<CarBeng>();
  ContentFieldKinds::RegisterObjectType<RandoomMap>();
  ContentFieldKinds::RegisterObjectType<NavMeshEdit>();
  ContentFieldKinds::RegisterObjectType<IgnoreNaviaqtor>();
  ContentFieldKinds::RegisterObjectType<SpawnPointGizmo>();
  ContentFieldKinds::RegisterObjectType<NavMeshCleaner>();
  // MapVariation goes in as an interface reference, not as an object type; RandoomMap, named in
  // the label, is registered as an object just above.
  RegisterInterfaceRef<MapVariation>("map variation (RandoomMap)");

  // Classes behind assets, each under its own type. Decision and Action are absent from this list:
  // only concrete classes such as ReachedPointDecision and ReloadAction appear, and the two bases
  // are used for the folders below.
  auto& r = TypeRegistry::Instance();
  r.Register<State>();
  r.Register<GeneralStats>();
  r.Register<ClassStats>();
  r.Register<LookDecision>();
  r.Register<HearDecision>();
  r.Register<FocusDecision>();
  r.Register<ClearShotDecision>();
  r.Register<EngageDecision>();
  r.Register<AdvanceCoverDecision>();
  r.Register<TakeCoverDecision>();
  r.Register<EndBurstDecision>();
  r.Register<ReachedPointDecision>();
  r.Register<TargetDeadDecision>();
  r.Register<FeelAlertDecision>();
  r.Register<WaitedDecision>();
  r.Register<PatrolAction>();
  r.Register<SearchAction>();
  r.Register<AttackAction>();
  r.Register<ReloadAction>();
  r.Register<FindCoverAction>();
  r.Register<TakeCoverAction>();
  r.Register<ReturnToCoverAction>();
  r.Register<GoToShotSpotAction>();
  r.Register<FocusMoveAction>();
  r.Register<SpotFocusAction>();
  r.Register<ExitFocusAction>();
  r.Register<DebugAimAction>();
  r.Register<IdleStarter>();

  // Folders are tied to the type that the holders point to. A state's action list holds pointers
  // to Action, for instance, so ai/actions/ is registered for Action and not for each derived
  // class.
  AssetCache::RegisterReflected<State>("ai/states/");
  AssetCache::RegisterReflected<Decision>("ai/decisions/");
  AssetCache::RegisterReflected<Action>("ai/actions/");
  AssetCache::RegisterReflected<GeneralStats>("ai/stats/");
  AssetCache::RegisterReflected<ClassStats>("ai/classes/");
  // Decisions held inside other decisions and actions, by their own types.
  AssetCache::RegisterReflected<FocusDecision>();
  // Like FocusDecision, these take no folder, so ai/decisions/ stays tied to the Decision base.
  AssetCache::RegisterReflected<LookDecision>();
  AssetCache::RegisterReflected<HearDecision>();
  AssetCache::RegisterReflected<ClearShotDecision>();

  // The quoted names are independent of the C++ members: renaming a member leaves the string
  // alone, while changing a string changes the name that content has to use.
  RecordInfo::Register<Transition>("Transition")
      .Field("decision", &Transition::decision)
      .Field("trueState", &Transition::trueState)
      .Field("falseState", &Transition::falseState);
  // States name each other through their transitions; the cache frees such rings by these links.
  ContentFieldKinds::RegisterLink(
      typeid(std::vector<Transition>),
      {[](void* f, const ContentFieldKinds::LinkVisitor& fn) {
         // The field arrives as an untyped address, so the cast is valid only for the exact vector
         // type given to typeid above. If state A has B as trueState and B has A as falseState,
         // each keeps the other's count at one even when nobody else holds them. Visiting reports
         // those links, and the second function empties the vector so that the counts can fall to
         // zero.
         for (Transition& t : *static_cast<std::vector<Transition>*>(f)) {
           // Empty links are normal and skipped: CheckTransitions passes over a transition without
           // a decision, and TransitionToState takes a missing state as staying.
           if (t.decision) fn(t.decision);
           if (t.trueState) fn(t.trueState);
           if (t.falseState) fn(t.falseState);
         }
       },
       [](void* f) { static_cast<std::vector<Transition>*>(f)->clear(); }});
}

}  // namespace sl::game
