#pragma once
// One problem found in content: the file, where in it, and what is wrong.
#include <string>

namespace sl {

struct ContentError {
  std::string file;      // the file as shown, e.g. "content/scenes/Game.json"
  std::string location;  // object path and component, e.g. "/Level/Crate 3/BoxCollider"; may be empty
  std::string message;   // e.g. "unknown field \"sise\""

  // "file: location: message" (the location left out when empty).
  std::string ToString() const {
    return location.empty() ? file + ": " + message : file + ": " + location + ": " + message;
  }
  bool operator==(const ContentError& o) const {
    return file == o.file && location == o.location && message == o.message;
  }
};

}  // namespace sl
