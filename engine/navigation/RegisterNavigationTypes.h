#pragma once

namespace sl {

// Makes the navigation components creatable by name from content.
void RegisterNavigationTypes();

}  // namespace sl
