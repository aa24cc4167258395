#pragma once
// One mission picture of the loading screen: a label for authors, the background picture and
// the hint shown while loading.
#include <string>

namespace sl::game {

struct LoadingUI {
  std::string Name;            // for authors only
  std::string Sprite;          // the background picture (an image's sprite: a content path)
  std::string IdleTextString;  // the hint text
};

}  // namespace sl::game
