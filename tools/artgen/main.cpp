// Paints the editor's pictures from their descriptions, at every size the
// editor offers, and writes them as the bitmaps the editor embeds:
//   torvix_artgen ART_FOLDER [PREVIEW_FOLDER]
// The 100 % pictures go into ART_FOLDER itself, those of another size into
// its subfolder named by the percentage (ART_FOLDER/200), which must exist.
// With a preview folder, every bitmap is read back and written there as PNG
// (the small ones of 100 % also eight times enlarged), to be looked at.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/EditorLayout.h"
#include "platform/Text.h"
#include "tools/artgen/Background.h"
#include "tools/artgen/BmpWriter.h"
#include "tools/artgen/Sprites.h"
#include "ui/BmpFile.h"
#include "ui/PngFile.h"

namespace {

using torvix::ui::Bitmap;

// Integer division repeats each source pixel as a factor by factor block, so edges stay hard and
// single pixels can be counted.
Bitmap enlarged(const Bitmap& picture, int factor) {
  Bitmap out(picture.width() * factor, picture.height() * factor);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, picture.pixel(x / factor, y / factor));
  return out;
}

void preview(const std::string& folder, const std::string& bmp, const std::string& name, bool enlarge) {
  std::ifstream file(bmp, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  const Bitmap picture = torvix::ui::decodeBmp(bytes);
  torvix::ui::writePng(folder + "/" + name + ".png", picture);
  if (enlarge && picture.width() <= 210) torvix::ui::writePng(folder + "/" + name + "-x8.png", enlarged(picture, 8));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s ART_FOLDER [PREVIEW_FOLDER]\n", argv[0]);
    return 2;
  }
  try {
    namespace art = torvix::artgen;
    const auto text = torvix::platform::TextRasterizer::create();
    for (const int percent : torvix::layout::kSizes) {
      const art::ArtScale scale{percent};
      const std::string size = percent == 100 ? "" : std::to_string(percent);
      const std::string out = size.empty() ? argv[1] : std::string(argv[1]) + "/" + size;
      std::vector<std::string> written;
      const auto palette = [&](const std::string& name, const Bitmap& picture) {
        art::writeBmp8(out + "/" + name + ".bmp", art::quantise(picture));
        written.push_back(name);
      };
      const auto sprite = [&](const std::string& name, const art::Sprite& s) {
        art::writeBmp16(out + "/" + name + ".bmp", s.image);
        art::writeBmpMask(out + "/" + name + "Mask.bmp", s.mask);
        written.push_back(name);
        written.push_back(name + "Mask");
      };
      palette("background", art::background(*text, scale));
      palette("strip", art::strip(scale));
      palette("backdrop", art::readoutBackdrop(scale));
      sprite("bar", art::bar(scale));
      sprite("knob", art::knob(scale));
      sprite("plate", art::readoutPlate(scale));
      if (argc == 3)
        for (const std::string& name : written)
          preview(argv[2], out + "/" + name + ".bmp", name + (size.empty() ? "" : "-" + size), size.empty());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
