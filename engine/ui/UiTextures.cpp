/*
 * Loads images into GL textures and caches them by content path. Size goes through Get, so either
 * call may load the file and needs a current GL context. Textures are freed only by Clear, which
 * must run before the context goes away.
 */
#include "engine/ui/UiTextures.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <cstdint>

#include "engine/core/Debug.h"
#include "engine/core/Paths.h"

namespace sl {

UiTextures::~UiTextures() = default;

void* UiTextures::Get(const std::string& contentPath) {
  auto it = textures_.find(contentPath);
  if (it == textures_.end()) {
    Entry entry;
    int w = 0, h = 0, n = 0;
    std::string path = Paths::Content(contentPath);
    // The 4 forces RGBA output, matching the upload format below whatever channels the file has.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels) {
      Debug::LogError("UI: cannot load image " + path);
    } else {
      GLuint id = 0;
      glGenTextures(1, &id);
      glBindTexture(GL_TEXTURE_2D, id);
      // Only level 0 is uploaded, and GL's default minifying filter would need mipmaps.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
      stbi_image_free(pixels);
      entry = {id, w, h};
    }
    // Failures are stored too, with id 0, so a bad path is not read again until Clear.
    it = textures_.emplace(contentPath, entry).first;
  }
  return it->second.id ? reinterpret_cast<void*>(static_cast<uintptr_t>(it->second.id)) : nullptr;
}

bool UiTextures::Size(const std::string& contentPath, int& width, int& height) {
  // After a successful Get the entry exists, so at() cannot throw. On failure the outputs stay
  // untouched.
  if (!Get(contentPath)) return false;
  const Entry& e = textures_.at(contentPath);
  width = e.width;
  height = e.height;
  return true;
}

void UiTextures::Clear() {
  for (auto& [path, entry] : textures_) {
    if (entry.id) {
      GLuint name = entry.id;
      glDeleteTextures(1, &name);
    }
  }
  textures_.clear();
}

}  // namespace sl
