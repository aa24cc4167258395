#pragma once
// A prop that a shot, a bullet or a blast sets off: an explosive barrel or an explosive car. The
// ai room's explosives implement it; the weapon room's bullet, gas tank, grenade and blasts find
// it on the struck object or the nearest of its ancestors that has one.
namespace sl {
class GameObject;
}

namespace sl::game {

class ExplosiveProp {
 public:
  virtual ~ExplosiveProp() = default;
  // Sets the prop off; it explodes on its own time. A prop already set off ignores it.
  virtual void SetOff() = 0;

  // The prop of go or of its nearest ancestor with one; nullptr when there is none.
  static ExplosiveProp* Of(const GameObject* go);
};

}  // namespace sl::game
