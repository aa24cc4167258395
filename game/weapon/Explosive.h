#pragma once
// A prop that a shot, a bullet, a grenade or a blast sets off: the explosive barrel and the car.
// Found on the struck object by this type.

namespace sl::game {

class Explosive {
 public:
  virtual ~Explosive() = default;
  // Struck: it goes off after its own delay (a barrel's "explode", a car's "StartBeng").
  virtual void SetOff() = 0;
};

}  // namespace sl::game
