#pragma once
// GL textures of UI images, loaded once per content path (PNG, JPEG) on first use.
#include <string>
#include <unordered_map>

namespace sl {

class UiTextures {
 public:
  UiTextures() = default;
  ~UiTextures();
  UiTextures(const UiTextures&) = delete;
  UiTextures& operator=(const UiTextures&) = delete;

  // The texture for ImGui (a GL texture name), or nullptr when the file cannot be read; a
  // failure is logged once per path.
  void* Get(const std::string& contentPath);
  // Its size in texels (loading it if needed); false when it cannot be read.
  bool Size(const std::string& contentPath, int& width, int& height);
  // Frees the GL textures (the context must be current).
  void Clear();

 private:
  struct Entry {
    unsigned id = 0;  // 0: failed
    int width = 0, height = 0;
  };
  std::unordered_map<std::string, Entry> textures_;
};

}  // namespace sl
