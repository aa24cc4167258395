#pragma once
// Registers the input room's content-creatable types (the on-screen controls).

namespace sl {

void RegisterInputTypes();

}  // namespace sl
