#include "game/weapon/FastShot_Dynamic.h"

#include "engine/input/TouchButton.h"
#include "game/weapon/FastShot_Static.h"

namespace sl::game {

void FastShot_Dynamic::Reflect(TypeBuilder<FastShot_Dynamic>& t) {
  t.Field("_FastShot_Static", &FastShot_Dynamic::_FastShot_Static)
      .Field("_tocuhButton", &FastShot_Dynamic::_tocuhButton)
      .Method("Apply", &FastShot_Dynamic::Apply);
}

// The flag is read from the store again, so a setting switched since the level began applies
// the next time the button is enabled.
void FastShot_Dynamic::Apply() {
  FastShot_Static* s = _FastShot_Static.get();
  TouchButton* b = _tocuhButton.get();
  if (!s || !b) return;
  s->Refresh();
  b->SetToggleMode(s->_toggle);
}

void FastShot_Dynamic::OnEnable() { Apply(); }

void FastShot_Dynamic::Start() { Apply(); }

}  // namespace sl::game
