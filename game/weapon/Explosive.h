#pragma once
// A prop that a shot, a bullet, a grenade or a blast sets off: the explosive barrel and the car
// (the ai room's explosives). Found by this type on the struck object, or on the car above a
// loose part of it.

namespace sl::game {

class Explosive {
 public:
  virtual ~Explosive() = default;
  // Struck: it goes off after its own delay (a barrel's "explode", a car's "StartBeng").
  virtual void SetOff() = 0;
};

}  // namespace sl::game
