#pragma once
// Registers the UI room's content-creatable types.

namespace sl {

void RegisterUiTypes();

}  // namespace sl
