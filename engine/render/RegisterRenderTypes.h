#pragma once
// Makes the render room's components and the Material asset creatable by name from content.

namespace sl {

void RegisterRenderTypes();

}  // namespace sl
