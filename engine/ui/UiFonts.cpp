/*
 * Builds one font atlas on first use and picks from it the font for a given pixel size. Atlas and
 * Pick both go through Get, so whichever is called first loads the fonts, and measuring and
 * drawing share the same glyphs.
 */
#include "engine/ui/UiFonts.h"

#include <imgui.h>

#include <filesystem>
#include <memory>

#include "engine/core/Debug.h"

namespace sl {

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Basic Latin, Latin-1 and Latin Extended-A (Turkish letters among them).
const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0};

struct Library {
  ImFontAtlas atlas;
  std::vector<ImFont*> fonts[2];  // by style (0 normal, 1 bold), smallest first

  Library() {
    // Both files are required, so normal and bold never come from different families because one
    // file is absent.
    const bool haveFiles = std::filesystem::exists(kFont) && std::filesystem::exists(kBoldFont);
    if (!haveFiles) Debug::LogWarning("UI: DejaVu fonts not found; using ImGui's own font");
    for (int bold = 0; bold < 2; ++bold) {
      for (float size : UiFonts::Sizes()) {
        ImFont* f = nullptr;
        if (haveFiles) {
          ImFontConfig cfg;
          cfg.OversampleH = 2;
          cfg.OversampleV = 2;
          f = atlas.AddFontFromFileTTF(bold ? kBoldFont : kFont, size, &cfg, kGlyphs);
        }
        // Reached when the files are absent or one could not be loaded; each size still gets a
        // font.
        if (!f) {
          ImFontConfig cfg;
          cfg.SizePixels = size;
          f = atlas.AddFontDefault(&cfg);
        }
        fonts[bold].push_back(f);
      }
    }
    // Bakes all the glyphs added above, so it has to come after the loops; the fonts can then
    // measure text without a window.
    atlas.Build();
  }
};

Library& Get() {
  static Library library;
  return library;
}

}  // namespace

const std::vector<float>& UiFonts::Sizes() {
  // Keep these ascending, since Pick takes the first one large enough: 20 pixels uses the 36 font,
  // and anything above 72 falls back to the 72 font, enlarged.
  static const std::vector<float> sizes{18.0f, 36.0f, 72.0f};
  return sizes;
}

ImFontAtlas* UiFonts::Atlas() { return &Get().atlas; }

ImFont* UiFonts::Pick(float pixelSize, bool bold) {
  const auto& set = Get().fonts[bold ? 1 : 0];
  if (set.empty()) return nullptr;
  for (ImFont* f : set)
    if (f->FontSize >= pixelSize) return f;
  return set.back();
}

}  // namespace sl
