// Paints the editor's pictures from their descriptions and writes them as
// the bitmaps the editor embeds:
//   torvix_artgen ART_FOLDER [PREVIEW_FOLDER]
// With a preview folder, every bitmap is read back and written there as PNG
// (the small ones also eight times enlarged), to be looked at.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

void preview(const std::string& folder, const std::string& bmp, const std::string& name) {
  // Decoding the file from disk, not reusing the picture in memory, makes the preview show palette
  // reduction and anything else that writing changed.
  std::ifstream file(bmp, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  const Bitmap picture = torvix::ui::decodeBmp(bytes);
  torvix::ui::writePng(folder + "/" + name + ".png", picture);
  // The limit takes in the backdrop, 208 wide, and leaves out the strip at 320, which would grow
  // to 2560 columns.
  if (picture.width() <= 210) torvix::ui::writePng(folder + "/" + name + "-x8.png", enlarged(picture, 8));
}

}  // namespace

int main(int argc, char** argv) {
  // argc counts the program name, so one or two arguments pass. Wrong usage exits with 2, a
  // failure while working with 1.
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s ART_FOLDER [PREVIEW_FOLDER]\n", argv[0]);
    return 2;
  }
  try {
    namespace art = torvix::artgen;
    const std::string out = argv[1];
    const auto text = torvix::platform::TextRasterizer::create();
    std::vector<std::string> written;
    // The name is noted only after the write returns, so the preview loop asks for no bitmap that
    // was not written.
    const auto palette = [&](const std::string& name, const Bitmap& picture) {
      art::writeBmp8(out + "/" + name + ".bmp", art::quantise(picture));
      written.push_back(name);
    };
    // A sprite becomes two files, such as bar.bmp and barMask.bmp, and both names are noted so
    // that the mask gets a preview too.
    const auto sprite = [&](const std::string& name, const art::Sprite& s) {
      art::writeBmp16(out + "/" + name + ".bmp", s.image);
      art::writeBmpMask(out + "/" + name + "Mask.bmp", s.mask);
      written.push_back(name);
      written.push_back(name + "Mask");
    };
    palette("background", art::background(*text));
    palette("strip", art::strip());
    palette("backdrop", art::readoutBackdrop());
    sprite("bar", art::bar());
    sprite("knob", art::knob());
    sprite("plate", art::readoutPlate());
    // Previews start once all bitmaps are written, so a preview that throws still leaves the full
    // set in the art folder.
    if (argc == 3)
      for (const std::string& name : written) preview(argv[2], out + "/" + name + ".bmp", name);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
