/*
 * Counts up on opening and on closing, so a stamp taken in one context matches no later one.
 */
#include "engine/render/GLContextState.h"

namespace sl {

namespace {
bool gAlive = false;
unsigned gGeneration = 0;
}  // namespace

void GLContextState::Opened() {
  ++gGeneration;
  gAlive = true;
}

void GLContextState::Closed() {
  gAlive = false;
  ++gGeneration;
}

bool GLContextState::alive() { return gAlive; }
unsigned GLContextState::generation() { return gGeneration; }

}  // namespace sl
