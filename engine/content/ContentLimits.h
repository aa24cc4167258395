#pragma once
// Bounds on what one content file or one load may ask for; anything beyond is an error.
#include <cstddef>

namespace sl {

struct ContentLimits {
  static constexpr int kMaxDepth = 64;                          // JSON nesting, object nesting, asset chains
  static constexpr int kMaxObjects = 100000;                    // objects one load may create
  static constexpr std::size_t kMaxStringBytes = 1u << 20;      // one string value, bytes
  static constexpr std::size_t kMaxFileBytes = 10u << 20;       // one content file, bytes
  static constexpr std::size_t kMaxListElements = 100000;       // one list or array field
  static constexpr std::size_t kMaxNameBytes = 256;             // an object's name or tag, a layer name
  static constexpr std::size_t kMaxErrors = 200;                // errors kept per load or check
};

}  // namespace sl
