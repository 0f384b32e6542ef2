// Text on Linux: fontconfig picks the face for a family name (Debian's
// fonts-liberation answers "Arial" with its metric-compatible face), FreeType
// renders it.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/Text.h"

namespace torvix::platform {
namespace {

// Decodes one code point and advances `at`; a malformed byte reads as itself.
char32_t nextCodePoint(std::string_view text, size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (extra == 0 || at + static_cast<size_t>(extra) > text.size()) return lead;
  char32_t cp = lead & (0x3F >> extra);
  for (; extra > 0; --extra) cp = (cp << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  return cp;
}

// The file and face index fontconfig answers for the font; an empty name
// when it has no font at all (an empty configuration, no fonts installed).
std::pair<std::string, int> matchFontFile(const FontSpec& font) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.face.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::pair<std::string, int> found{"", 0};
  FcChar8* file = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    found.first = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &found.second);
  }
  if (match) FcPatternDestroy(match);
  return found;
}

class FreetypeText final : public TextRasterizer {
 public:
  FreetypeText() {
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType did not start");
  }
  ~FreetypeText() override {
    for (auto& entry : faces_)
      if (entry.second) FT_Done_Face(entry.second);
    FT_Done_FreeType(library_);
  }
  FreetypeText(const FreetypeText&) = delete;
  FreetypeText& operator=(const FreetypeText&) = delete;

  TextMask render(std::string_view text, const FontSpec& font) override {
    FT_Face face = faceFor(font);
    if (!face) return {};
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font.pixelHeight));
    TextMask mask;
    mask.ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    mask.height = mask.ascent + static_cast<int>(-face->size->metrics.descender >> 6);

    // The cell is as wide as the advances; a last glyph reaching past its
    // advance widens it.
    struct Placed {
      std::vector<uint8_t> pixels;
      int left, top, width, rows;
    };
    std::vector<Placed> glyphs;
    int pen = 0;
    for (size_t at = 0; at < text.size();) {
      const char32_t cp = nextCodePoint(text, at);
      if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot slot = face->glyph;
      const FT_Bitmap& bm = slot->bitmap;
      Placed g{{},
               pen + slot->bitmap_left,
               mask.ascent - slot->bitmap_top,
               static_cast<int>(bm.width),
               static_cast<int>(bm.rows)};
      for (int y = 0; y < g.rows; ++y) {
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        g.pixels.insert(g.pixels.end(), src, src + g.width);
      }
      mask.width = std::max(mask.width, g.left + g.width);
      pen += static_cast<int>(slot->advance.x >> 6);
      glyphs.push_back(std::move(g));
    }
    mask.width = std::max(mask.width, pen);
    mask.coverage.assign(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height), 0);
    for (const Placed& g : glyphs) {
      for (int y = 0; y < g.rows; ++y) {
        const int ty = g.top + y;
        if (ty < 0 || ty >= mask.height) continue;
        for (int x = 0; x < g.width; ++x) {
          const int tx = g.left + x;
          if (tx < 0) continue;
          uint8_t& cell =
              mask.coverage[static_cast<size_t>(ty) * static_cast<size_t>(mask.width) + static_cast<size_t>(tx)];
          cell = std::max(cell, g.pixels[static_cast<size_t>(y * g.width + x)]);
        }
      }
    }
    return mask;
  }

 private:
  // Null, and asked only once, when there is no font to be had or the one
  // fontconfig names cannot be read.
  FT_Face faceFor(const FontSpec& font) {
    const auto key = std::make_pair(font.face, font.bold);
    if (auto found = faces_.find(key); found != faces_.end()) return found->second;
    const auto [file, index] = matchFontFile(font);
    FT_Face face = nullptr;
    if (file.empty() || FT_New_Face(library_, file.c_str(), index, &face) != 0) face = nullptr;
    faces_.emplace(key, face);
    return face;
  }

  FT_Library library_ = nullptr;
  std::map<std::pair<std::string, bool>, FT_Face> faces_;
};

}  // namespace

std::unique_ptr<TextRasterizer> TextRasterizer::create() { return std::make_unique<FreetypeText>(); }

}  // namespace torvix::platform
