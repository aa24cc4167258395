#pragma once
// A button binding as scenes write it: a target object, the name of a method of one of its
// components, and the argument to pass.
//   "onClick": {"target": "menu", "method": "ShowPanel", "argument": 2}
//   "onClick": {"target": "menu", "method": "Select", "argument": {"object": "rifle3"}}
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Reflection.h"

namespace sl {

struct MethodBinding {
  ObjectRef<GameObject> target;      // whose components receive the call
  std::string method;                // a named method of one of them
  MethodArg argument;                // passed as is (an object argument lives in objectArgument)
  ObjectRef<Object> objectArgument;  // an object argument, read when called; absent once destroyed
  bool hasObjectArgument = false;    // the argument is objectArgument

  // Sends the method to the target's components (a receiver is required); nothing once the
  // target is gone or when no method is set.
  void Invoke() const;
  // The argument as the call passes it.
  MethodArg Argument() const;
};

}  // namespace sl
