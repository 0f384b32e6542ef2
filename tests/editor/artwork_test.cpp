// The embedded artwork against its description: formats, sizes, the
// see-through pixels of the three image-list images, and the colours that
// the layout relies on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/art/Artwork.h"
#include "ui/BmpFile.h"

namespace torvix {
namespace {

using ui::Bitmap;

uint32_t bitsPerPixel(const art::File& f) { return f.data[28] | f.data[29] << 8; }

// Rows given as (see-through pixels at the left end, at the right end).
void expectSeeThrough(const Bitmap& mask, const std::vector<std::pair<int, int>>& ends) {
  ASSERT_EQ(mask.height(), static_cast<int>(ends.size()));
  for (int y = 0; y < mask.height(); ++y) {
    const auto [left, right] = ends[static_cast<size_t>(y)];
    for (int x = 0; x < mask.width(); ++x) {
      const bool seeThrough = x < left || x >= mask.width() - right;
      EXPECT_EQ(mask.pixel(x, y) != 0, seeThrough) << "row " << y << " column " << x;
    }
  }
}

TEST(Artwork, FormatsAndSizes) {
  struct Case {
    const char* name;
    const art::File& file;
    uint32_t bits;
    int width, height;
  };
  const Case cases[] = {
      {"background", art::background, 8, 358, 390}, {"strip", art::strip, 8, 320, 13},
      {"backdrop", art::backdrop, 8, 208, 40},      {"bar", art::bar, 16, 100, 13},
      {"barMask", art::barMask, 1, 100, 13},        {"knob", art::knob, 16, 9, 9},
      {"knobMask", art::knobMask, 1, 9, 9},         {"plate", art::plate, 16, 200, 23},
      {"plateMask", art::plateMask, 1, 200, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bitsPerPixel(c.file), c.bits);
    const Bitmap picture = ui::decodeBmp(c.file.bytes());
    EXPECT_EQ(picture.width(), c.width);
    EXPECT_EQ(picture.height(), c.height);
  }
}

TEST(Artwork, SeeThroughPixelsOfTheMaskedImages) {
  expectSeeThrough(
      ui::decodeBmp(art::barMask.bytes()),
      {{2, 2}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1}, {2, 2}});
  expectSeeThrough(ui::decodeBmp(art::knobMask.bytes()),
                   {{2, 2}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1}, {2, 2}});
  std::vector<std::pair<int, int>> plate = {{4, 5}, {3, 3}, {2, 3}, {2, 2}, {1, 1}, {0, 1}, {0, 1}};
  plate.resize(16, {0, 0});
  plate.insert(plate.end(), {{0, 1}, {0, 1}, {1, 1}, {2, 2}, {2, 3}, {3, 3}, {4, 5}});
  expectSeeThrough(ui::decodeBmp(art::plateMask.bytes()), plate);
}

TEST(Artwork, ColoursTheLayoutShows) {
  const Bitmap background = ui::decodeBmp(art::background.bytes());
  for (const auto& [x, y] : {std::pair{0, 0}, {357, 0}, {5, 150}, {350, 200}, {357, 389}})
    EXPECT_EQ(background.pixel(x, y), 0x668494u) << x << "," << y;
  EXPECT_EQ(background.pixel(80, 256), 0x3C3D5Bu);  // the "Wet" plate's fill, right of its text

  const Bitmap strip = ui::decodeBmp(art::strip.bytes());
  for (const int x : {100, 105, 109, 210, 219}) EXPECT_EQ(strip.pixel(x, 6), 0x608090u);
  EXPECT_EQ(strip.pixel(50, 8), 0x8F989Fu);  // the track's face
  // The knob printed where a slider at value 0 draws its own.
  const Bitmap knob = ui::decodeBmp(art::knob.bytes());
  const Bitmap knobMask = ui::decodeBmp(art::knobMask.bytes());
  for (const int track : {0, 110, 220})
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x)
        if (knobMask.pixel(x, y) == 0) {
          // The strip is 8-bit: its knob is the 16-bit knob to within rounding.
          const auto near = [](uint32_t a, uint32_t b) { return a > b ? a - b <= 8 : b - a <= 8; };
          const ui::Colour s = strip.pixel(track + 5 + x, 2 + y);
          const ui::Colour k = knob.pixel(x, y);
          EXPECT_TRUE(near(ui::red(s), ui::red(k)) && near(ui::green(s), ui::green(k)) &&
                      near(ui::blue(s), ui::blue(k)))
              << track << ": " << x << "," << y;
        }

  const Bitmap backdrop = ui::decodeBmp(art::backdrop.bytes());
  EXPECT_EQ(backdrop.pixel(0, 0), 0x62808Eu);
  EXPECT_EQ(backdrop.pixel(205, 20), 0x62808Eu);
  EXPECT_NE(backdrop.pixel(203, 20), 0x62808Eu);  // the plate's right end
}

TEST(Artwork, MalformedBitmapsAreRefused) {
  const std::span<const uint8_t> good = art::knob.bytes();
  EXPECT_THROW(ui::decodeBmp(good.first(good.size() - 10)), std::invalid_argument);
  std::vector<uint8_t> bad(good.begin(), good.end());
  bad[0] = 'X';
  EXPECT_THROW(ui::decodeBmp(bad), std::invalid_argument);
  bad[0] = 'B';
  bad[28] = 24;  // 24 bits per pixel are not used here
  EXPECT_THROW(ui::decodeBmp(bad), std::invalid_argument);
}

}  // namespace
}  // namespace torvix
