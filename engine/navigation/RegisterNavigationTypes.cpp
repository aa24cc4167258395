#include "engine/navigation/RegisterNavigationTypes.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"

namespace sl {

void RegisterNavigationTypes() {
  TypeRegistry& r = TypeRegistry::Instance();
  r.Register<NavMeshSource>();
  r.Register<NavMeshSurface>();
  r.Register<NavMeshAgent>();
}

}  // namespace sl
