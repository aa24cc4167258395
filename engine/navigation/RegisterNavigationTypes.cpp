/*
 * Enters the navigation components in the type registry, which has to happen before content that
 * names them is loaded.
 */
#include "engine/navigation/RegisterNavigationTypes.h"

#include "engine/content/ContentFieldKinds.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"

namespace sl {

void RegisterNavigationTypes() {
  TypeRegistry& r = TypeRegistry::Instance();
  r.Register<NavMeshSource>();
  r.Register<NavMeshSurface>();
  r.Register<NavMeshAgent>();
  ContentFieldKinds::RegisterRef<NavMeshAgent>();  // fields of other components may refer to them
  // NavMeshSource is not registered as a reference target here.
  ContentFieldKinds::RegisterRef<NavMeshSurface>();
}

}  // namespace sl
