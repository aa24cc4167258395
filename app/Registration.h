#pragma once
// Registers every engine room's content-creatable types; called once before content loads.

namespace sl {

void RegisterEngineTypes();

}  // namespace sl
