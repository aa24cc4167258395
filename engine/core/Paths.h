#pragma once
// Where the game reads content and keeps its saved data.
#include <string>

namespace sl {

class Paths {
 public:
  // The data folder: the explicit one if given, else $XDG_DATA_HOME/scopeline, else ~/.local/share/scopeline.
  static std::string ResolveDataDir(const std::string& explicitDir);
  static const std::string& DataDir();
  static void SetDataDir(const std::string& dir);  // creates it if missing
  static const std::string& ContentDir();
  static void SetContentDir(const std::string& dir);
  // A path inside the content folder.
  static std::string Content(const std::string& relative);
  static std::string Data(const std::string& relative);
};

}  // namespace sl
