#include "game/weapon/FastShot_Static.h"

#include "game/progress/GameManager.h"

namespace sl::game {

void FastShot_Static::Reflect(TypeBuilder<FastShot_Static>& t) {
  t.Field("_toggle", &FastShot_Static::_toggle).Method("Refresh", &FastShot_Static::Refresh);
}

void FastShot_Static::Refresh() { _toggle = !GameManager::FastShoot(); }

// Read when created as well, so a button enabled before this component's first frame copies
// the saved value rather than the default.
void FastShot_Static::Awake() { Refresh(); }

void FastShot_Static::Start() { Refresh(); }

}  // namespace sl::game
