/*
 * Answers name queries through the state pointer, giving false or one shared empty string when it
 * is null.
 */
#include "engine/animation/AnimatorStateInfo.h"

#include "engine/animation/AnimatorController.h"

namespace sl {

bool AnimatorStateInfo::IsName(const std::string& n) const {
  return state && (state->name == n || state->fullPath == n);
}

const std::string& AnimatorStateInfo::name() const {
  static const std::string empty;
  return state ? state->name : empty;
}

}  // namespace sl
