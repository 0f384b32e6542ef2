// The editor at every size it offers, headless: the layout scaled as one,
// the pictures painted for the size (not the 100 % ones stretched), text
// drawn at the size, and drags that move a value by the same amount per
// distance on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tests/editor/EditorPixels.h"
#include "tests/editor/RecordingLink.h"

namespace torvix {
namespace {

using namespace torvix::testing;
using platform::MouseButton;
using platform::MouseEvent;

constexpr int kLarger[] = {125, 150, 175, 200};

int channelDistance(ui::Colour a, ui::Colour b) {
  return std::abs(static_cast<int>(ui::red(a)) - static_cast<int>(ui::red(b))) +
         std::abs(static_cast<int>(ui::green(a)) - static_cast<int>(ui::green(b))) +
         std::abs(static_cast<int>(ui::blue(a)) - static_cast<int>(ui::blue(b)));
}

// The rows of `area` holding pixels darker than `limit` (sum of channels).
int inkHeight(const EditorWindow& window, const ui::Rect& area, int limit) {
  int top = area.bottom();
  int bottom = area.top;
  for (int y = area.top; y < area.bottom(); ++y)
    for (int x = area.left; x < area.right(); ++x) {
      const ui::Colour c = pixelAt(window, x, y);
      if (static_cast<int>(ui::red(c) + ui::green(c) + ui::blue(c)) < limit) {
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
    }
  return bottom - top;
}

TEST(EditorSize, OfferedSizesAndTheScaleTheyAnswer) {
  const struct {
    double scale;
    int size;
  } cases[] = {{1.0, 100}, {0.5, 100}, {0.0, 100},  {-2.0, 100}, {NAN, 100}, {1.01, 125}, {1.25, 125},
               {1.3, 150}, {1.5, 150}, {1.75, 175}, {1.8, 200},  {2.0, 200}, {3.0, 200},  {INFINITY, 200}};
  for (const auto& c : cases) EXPECT_EQ(layout::sizeForScale(c.scale), c.size) << c.scale;
  RecordingLink link;
  for (const int odd : {0, 99, 110, 300, -100}) EXPECT_EQ(EditorWindow(nullptr, link, odd).size(), 100) << odd;
}

TEST(EditorSize, EveryControlLiesAtItsScaledPlace) {
  for (const int percent : layout::kSizes) {
    SCOPED_TRACE(percent);
    RecordingLink link;
    const EditorWindow window(nullptr, link, percent);
    const auto s = [percent](int v) { return layout::scaled(v, percent); };
    EXPECT_EQ(window.width(), s(358));
    EXPECT_EQ(window.height(), s(390));
    EXPECT_EQ(window.framebuffer().width(), s(358));
    // The offset slider of the fourth row and the single stage slider.
    // Corners where the window's coordinates scaled put them, sizes those of
    // the pictures painted for the size.
    const art::ArtSet& art = art::artAt(percent);
    const ui::Bitmap bar = decoded(art.bar);
    EXPECT_EQ(bar.width(), s(100));
    EXPECT_EQ(bar.height(), s(13));
    EXPECT_EQ(sliderArea(window, ParamFinalOutDelayMax), (ui::Rect{s(241), s(150), bar.width(), bar.height()}));
    EXPECT_EQ(sliderArea(window, ParamBands), (ui::Rect{s(240), s(320), bar.width(), bar.height()}));
    EXPECT_EQ(sliderArea(window, ParamDry).left, s(130));
    const ui::Bitmap plate = decoded(art.plate);
    EXPECT_EQ(readoutArea(window), (ui::Rect{s(22), s(320), plate.width(), plate.height()}));
    // Where no control lies, the background painted for this size.
    const ui::Bitmap background = decoded(art::artAt(percent).background);
    ASSERT_EQ(background.width(), window.width());
    for (const auto& [x, y] : {std::pair{s(5), s(5)}, {s(60), s(12)}, {s(150), s(370)}, {s(350), s(385)}})
      EXPECT_EQ(pixelAt(window, x, y), background.pixel(x, y)) << x << "," << y;
  }
}

// Both pictures downscaled to 100 % by averaging blocks should look alike;
// a 100 % picture stretched would be equal to the 100 % one after that.
TEST(EditorSize, TwoHundredPercentIsPaintedForItsSizeAndLooksLikeTheDesign) {
  RecordingLink link;
  EditorWindow small(nullptr, link, 100);
  EditorWindow large(nullptr, link, 200);
  small.refresh();
  large.refresh();
  long total = 0;
  int stretchedEqual = 0;
  int pixels = 0;
  for (int y = 0; y < small.height(); ++y)
    for (int x = 0; x < small.width(); ++x) {
      uint32_t r = 0, g = 0, b = 0;
      bool likeStretched = true;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const ui::Colour c = pixelAt(large, 2 * x + dx, 2 * y + dy);
          r += ui::red(c);
          g += ui::green(c);
          b += ui::blue(c);
          likeStretched = likeStretched && c == pixelAt(small, x, y);
        }
      total += channelDistance(ui::rgb((r + 2) / 4, (g + 2) / 4, (b + 2) / 4), pixelAt(small, x, y));
      stretchedEqual += likeStretched;
      ++pixels;
    }
  // The mean of the summed distance of the three channels (0..765) per
  // pixel: measured 12.5, nearly all of it where a letter's edges fall a
  // pixel apart; the fields, plates and tracks agree to a few steps.
  const double mean = static_cast<double>(total) / pixels;
  EXPECT_LT(mean, 16.0);
  // Flat fields match a stretched picture; the edges and texts (measured:
  // a fifth of all pixels) do not.
  EXPECT_LT(stretchedEqual, pixels * 90 / 100);
}

TEST(EditorSize, TextIsDrawnAtTheSizeWithSmoothEdges) {
  int bannerAt100 = 0;
  for (const int percent : layout::kSizes) {
    SCOPED_TRACE(percent);
    RecordingLink link;
    const EditorWindow window(nullptr, link, percent);
    const ui::Rect r = readoutArea(window);
    const int banner = inkHeight(window, r, 3 * 60);
    if (percent == 100) bannerAt100 = banner;
    // The readout's letters grow with the size, within two pixels of
    // hinting (GDI's at 200 %: 36 rather than 34).
    EXPECT_NEAR(banner, bannerAt100 * percent / 100.0, 2.5);
    // Anti-aliased: between the ink and the plate lie shades of both.
    int shades = 0;
    const ui::Colour plate = decoded(art::artAt(percent).plate).pixel(r.width - 10, r.height / 2);
    for (int y = r.top; y < r.bottom(); ++y)
      for (int x = r.left; x < r.left + r.width / 2; ++x) {
        const ui::Colour c = pixelAt(window, x, y);
        const int distance = channelDistance(c, plate);
        if (distance > 60 && distance < channelDistance(0, plate) - 60) ++shades;
      }
    EXPECT_GT(shades, 20 * percent / 100);
    // The captions, white on their plates, grow too: "Wet" at its plate.
    const auto s = [percent](int v) { return layout::scaled(v, percent); };
    int captionTop = window.height(), captionBottom = 0;
    for (int y = s(250); y < s(263); ++y)
      for (int x = s(20); x < s(60); ++x)
        if (ui::red(pixelAt(window, x, y)) > 200) {
          captionTop = std::min(captionTop, y);
          captionBottom = std::max(captionBottom, y + 1);
        }
    EXPECT_NEAR(captionBottom - captionTop, 8 * percent / 100.0, 1.5);
  }
}

class SizedDrag : public ::testing::TestWithParam<int> {
 protected:
  void send(MouseEvent::Kind kind, int x, bool shift = false) {
    const ui::Rect r = sliderArea(window, ParamWet);
    window.mouse({kind, r.left + x, r.top + r.height / 2,
                  kind == MouseEvent::Kind::Move ? MouseButton::None : MouseButton::Left, shift});
  }
  int s(int v) const { return layout::scaled(v, GetParam()); }
  RecordingLink link;
  EditorWindow window{nullptr, link, GetParam()};
};

TEST_P(SizedDrag, ValuesPerDistanceOnTheScreenAreTheSameAtEverySize) {
  window.refresh();
  // The track's ends and middle land where they do at 100 %.
  send(MouseEvent::Kind::Down, s(10));
  EXPECT_EQ(link.values[ParamWet], 0.0f);
  send(MouseEvent::Kind::Move, s(50));
  EXPECT_FLOAT_EQ(link.values[ParamWet], 0.5f);
  send(MouseEvent::Kind::Move, s(90));
  EXPECT_EQ(link.values[ParamWet], 1.0f);
  send(MouseEvent::Kind::Up, s(90));
  // The knob is drawn where the value puts it, in the knob's own picture.
  const ui::Rect r = sliderArea(window, ParamWet);
  const ui::Bitmap knob = decoded(art::artAt(GetParam()).knob);
  const ui::Colour centre = knob.pixel(knob.width() / 2, knob.height() / 2);
  EXPECT_EQ(pixelAt(window, r.left + s(85) + knob.width() / 2, r.top + s(2) + knob.height() / 2), centre);
  // Fine: a thousandth per pixel of the 100 % size, from the value at the press.
  link.values[ParamWet] = 0.5f;
  send(MouseEvent::Kind::Down, s(10), true);
  // Four pixels of 100 % are a whole number of pixels at every size.
  send(MouseEvent::Kind::Move, s(10) + 4 * GetParam() / 100, true);
  EXPECT_NEAR(link.values[ParamWet], 0.504f, 1e-6);
  send(MouseEvent::Kind::Up, s(10), true);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizedDrag, ::testing::ValuesIn(layout::kSizes));

TEST(EditorSize, ChangingTheSizeKeepsTheValuesAndEndsAHeldDrag) {
  RecordingLink link;
  EditorWindow window(nullptr, link);
  window.refresh();
  const ui::Rect r = sliderArea(window, ParamDry);
  window.mouse({MouseEvent::Kind::Down, r.left + 50, r.top + 6, MouseButton::Left, false});
  window.setSize(200);
  EXPECT_EQ(link.edits.back().kind, RecordingLink::Kind::End);
  EXPECT_EQ(window.size(), 200);
  EXPECT_EQ(window.width(), 716);
  RecordingLink fresh;
  fresh.values[ParamDry] = 0.5f;
  EditorWindow expected(nullptr, fresh, 200);
  expected.refresh();
  const ui::Rect whole{0, 0, 716, 780};
  // The readout shows the banner again, every slider its value.
  EXPECT_EQ(region(window, whole), region(expected, whole));
  window.setSize(100);
  EXPECT_EQ(window.width(), 358);
}

}  // namespace
}  // namespace torvix
