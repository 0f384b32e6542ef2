// The composed window: layout, panel edges, transparency and the readout,
// checked at pixels that show them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "model/ProductIdentity.h"
#include "tests/editor/EditorPixels.h"
#include "tests/editor/RecordingLink.h"
#include "tests/support/RunLocale.h"
#include "ui/Panel.h"

namespace torvix {
namespace {

using namespace torvix::testing;

// Builds a 100 % editor window without a host window for each test and compares its framebuffer,
// pixel by pixel, with the decoded pictures it should be composed from. Expected pixels come from
// subtracting a panel's or control's corner from the window coordinates. Tests that don't call
// refresh() see the sliders as they are before their first drawing. Where two regions are
// compared, a second window or an earlier copy of the region is the reference.
class PictureTest : public ::testing::Test {
 protected:
  // Must stay above the window: members are constructed in declaration order, and the window is
  // constructed with this link.
  RecordingLink link;
  EditorWindow window{nullptr, link};
  ui::Bitmap background = decoded(art::background);
  ui::Bitmap strip = decoded(art::strip);
  ui::Bitmap bar = decoded(art::bar);
  ui::Bitmap backdrop = decoded(art::backdrop);
  ui::Bitmap plate = decoded(art::plate);
  ui::Bitmap plateMask = decoded(art::plateMask);

  ui::Colour at(int x, int y) const { return pixelAt(window, x, y); }
};

TEST_F(PictureTest, BackgroundFillsTheClientAreaEdgeToEdge) {
  ASSERT_EQ(window.width(), 358);
  ASSERT_EQ(window.height(), 390);
  ASSERT_EQ(window.framebuffer().width(), 358);
  ASSERT_EQ(window.framebuffer().height(), 390);
  EXPECT_EQ(at(5, 5), 0x668494u);
  EXPECT_EQ(at(0, 0), background.pixel(0, 0));
  EXPECT_EQ(at(357, 389), background.pixel(357, 389));
  // ASSERT rather than EXPECT, so a bare form reports its first pixel and not up to 139,620 of
  // them.
  for (int y = 0; y < 390; ++y)
    for (int x = 0; x < 358; ++x) ASSERT_NE(at(x, y), 0xC0C0C0u) << "the form shows at " << x << "," << y;
}

TEST_F(PictureTest, EverySliderLiesWhereTheLayoutPutsIt) {
  // Columns start at 20, 130 and 240 and rows lie 40 apart from 30. Two entries break the grid and
  // must not be tidied: ParamFinalOutDelayMax at 241 and ParamBands at 320.
  const struct {
    int slot;
    int left, top;
  } sliders[] = {
      {ParamInitialPhaseMin, 20, 30},
      {ParamInitialInDelayMin, 130, 30},
      {ParamInitialOutDelayMin, 240, 30},
      {ParamInitialPhaseMax, 20, 70},
      {ParamInitialInDelayMax, 130, 70},
      {ParamInitialOutDelayMax, 240, 70},
      {ParamFinalPhaseMin, 20, 110},
      {ParamFinalInDelayMin, 130, 110},
      {ParamFinalOutDelayMin, 240, 110},
      {ParamFinalPhaseMax, 20, 150},
      {ParamFinalInDelayMax, 130, 150},
      {ParamFinalOutDelayMax, 241, 150},
      {ParamInitialPhaseSpeed, 20, 190},
      {ParamInitialInDelaySpeed, 130, 190},
      {ParamInitialOutDelaySpeed, 240, 190},
      {ParamFinalPhaseSpeed, 20, 230},
      {ParamFinalInDelaySpeed, 130, 230},
      {ParamFinalOutDelaySpeed, 240, 230},
      {ParamWet, 20, 270},
      {ParamDry, 130, 270},
      {ParamLimit, 240, 270},
      {ParamBands, 240, 320},
  };
  for (const auto& s : sliders) {
    const Slider* slider = window.slider(s.slot);
    // Stops here on null, since the lines below dereference the slider.
    ASSERT_NE(slider, nullptr) << s.slot;
    EXPECT_EQ(slider->slot(), s.slot);
    EXPECT_EQ(slider->formRect(), (ui::Rect{s.left, s.top, 100, 13})) << s.slot;
    EXPECT_TRUE(slider->transparent()) << s.slot;
  }
  // Slots just past the 22 in the table, and a negative one, must give null.
  for (const int slot : {22, 23, 24, -1}) EXPECT_EQ(window.slider(slot), nullptr) << slot;
  EXPECT_TRUE(window.readout().transparent());
  EXPECT_EQ(window.readout().parent()->formRect(), (ui::Rect{20, 310, 208, 41}));
}

TEST_F(PictureTest, WiderAndHigherPanelsShowTheirShadowEdge) {
  // Column 340 is one past the strip's last column, 339, so only a panel wider than the strip can
  // draw here.
  for (int y = 30; y < 43; ++y) EXPECT_EQ(at(340, y), ui::Panel::kShadow) << "first row, row " << y;
  for (int y = 320; y < 333; ++y) EXPECT_EQ(at(340, y), ui::Panel::kShadow) << "stage row, row " << y;
  // The panel starts at 310 and is 41 high, so 350 is its bottom row; 20 to 227 are its 208
  // columns.
  for (int x = 20; x < 228; ++x) EXPECT_EQ(at(x, 350), ui::Panel::kShadow) << "readout panel, column " << x;
  // Panels of the strip's own width show no edge.
  EXPECT_EQ(at(339, 76), strip.pixel(319, 6));
  // The strip's column 319 lands at 20 + 319 = 339, so the background must begin at 340.
  EXPECT_EQ(at(340, 76), background.pixel(340, 76));
}

TEST_F(PictureTest, UndrawnSlidersShowTheStripWithItsKnobAtZero) {
  for (int index = 0; index < kNamedParams; ++index) {
    const ui::Rect r = sliderArea(window, index);
    // The panel's right edge bounds the comparison: the slider at 241 would end at 341, but its
    // panel ends at 340, so 99 of its 100 columns are compared.
    const ui::Rect panel = window.slider(index)->parent()->formRect();
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width && r.left + x < panel.right(); ++x)
        ASSERT_EQ(at(r.left + x, r.top + y), strip.pixel(r.left - panel.left + x, y))
            << "slider " << index << " at " << x << "," << y;
    EXPECT_EQ(knobLeft(window, index), -1) << "no 16-bit knob before the first drawing";
  }
}

TEST_F(PictureTest, TheOffsetSliderLeavesTheStripOutlineVisibleAndIsClipped) {
  // Draws the bars; before this the slider areas still show the strip, and the bar comparisons
  // below would have nothing to find.
  window.refresh();
  ASSERT_EQ(sliderArea(window, ParamFinalOutDelayMax).left, 241);
  ASSERT_EQ(sliderArea(window, ParamFinalOutDelayMin).left, 240);
  // Beside it, the strip's track outline; beside its neighbour above, none.
  EXPECT_EQ(at(240, 156), strip.pixel(220, 6));
  // This slider starts at 240, so the bar's column 0 is already here, where the row below still
  // shows the strip.
  EXPECT_EQ(at(240, 116), bar.pixel(0, 6));
  EXPECT_EQ(at(241, 156), bar.pixel(0, 6));
  // Its last column would fall at 341, outside its row.
  EXPECT_EQ(at(339, 156), bar.pixel(98, 6));
  // The bar's column 98 is at 339; column 99 would land here if the panel did not clip it.
  EXPECT_EQ(at(340, 156), background.pixel(340, 156));
}

TEST_F(PictureTest, ReadoutPlateIsSeeThroughAtItsEnds) {
  const ui::Rect r = readoutArea(window);
  ASSERT_EQ(r, (ui::Rect{22, 320, 200, 23}));
  for (int y = 0; y < r.height; ++y) {
    // Five columns at either end, clear of the banner's text, so a pixel is either plate or
    // backdrop.
    for (const int x : {0, 1, 2, 3, 4, 195, 196, 197, 198, 199}) {
      // The readout at (22, 320) sits 2 right of and 10 below its panel's corner at (20, 310),
      // hence the offsets into the backdrop.
      const ui::Colour beneath = backdrop.pixel(2 + x, 10 + y);
      // A nonzero mask pixel marks a see-through place.
      if (plateMask.pixel(x, y) != 0) {
        EXPECT_EQ(at(r.left + x, r.top + y), beneath) << x << "," << y;
      } else {
        EXPECT_EQ(at(r.left + x, r.top + y), plate.pixel(x, y)) << x << "," << y;
      }
    }
  }
  // The backdrop plate's edge still shows above and right of the readout.
  EXPECT_EQ(at(120, 319), backdrop.pixel(100, 9));
  // Guards the check above: if rows 2 and 9 had the same colour, it would not prove that an edge
  // is visible.
  EXPECT_NE(backdrop.pixel(100, 9), backdrop.pixel(100, 2));
}

TEST_F(PictureTest, BannerIsDrawnInBlackOnThePlate) {
  const ui::Rect r = readoutArea(window);
  // Starts at the sum for white, 765. The darkest pixel is what counts, because smoothed letter
  // edges are lighter than the ink.
  int darkest = 255 * 3;
  for (int y = 3; y < 19; ++y)
    for (int x = 8; x < 120; ++x) {
      const ui::Colour c = at(r.left + x, r.top + y);
      darkest = std::min(darkest, static_cast<int>(ui::red(c) + ui::green(c) + ui::blue(c)));
    }
  EXPECT_LT(darkest, 3 * 60);
  // Past the text, the plate itself.
  EXPECT_EQ(at(r.left + 190, r.top + 12), plate.pixel(190, 12));
}

TEST_F(PictureTest, ShorterReadoutLeavesNoRemainsOfALongerOne) {
  RecordingLink otherLink;
  // Never touched, so it keeps the banner as the reference.
  const EditorWindow fresh{nullptr, otherLink};
  const ui::Rect r = readoutArea(window);
  window.readout().showParameter(ParamInitialOutDelaySpeed, 1.0f);
  // The long text reaches where the banner has none.
  const ui::Rect tail{r.left + 150, r.top, 50, r.height};
  // Proves the long text did reach the tail; otherwise the final comparison could pass with
  // nothing to erase.
  EXPECT_NE(region(window, tail), region(fresh, tail));
  window.readout().show(product::kEditorBanner.first, product::kEditorBanner.second);
  EXPECT_EQ(region(window, r), region(fresh, r));
}

// The readout writes numbers with the user's decimal separator; the test
// command runs this case in the C locale and in a comma locale.
TEST_F(PictureTest, ReadoutUsesTheUsersSeparator) {
  const ui::Rect r = readoutArea(window);
  RecordingLink otherLink;
  EditorWindow expected{nullptr, otherLink};
  EditorWindow other{nullptr, otherLink};
  // In a comma run the wrong text is "-35.1dB", otherwise "-35,1dB".
  const char otherSeparator = test::separatorOfTheRun() == ',' ? '.' : ',';
  expected.readout().show("Wet Volume ", test::inRunLocale("-35.1dB"));
  other.readout().show("Wet Volume ", std::string("-35") + otherSeparator + "1dB");
  // If both separators gave the same pixels, the last check could not tell right from wrong.
  ASSERT_NE(region(expected, r), region(other, r)) << "the two separators look alike";
  window.readout().showParameter(ParamWet, 0.123f);
  EXPECT_EQ(region(window, r), region(expected, r));
}

TEST_F(PictureTest, TextPastTheReadoutsRightEdgeIsCutOff) {
  const ui::Rect r = readoutArea(window);
  // The six panel columns from 222 to 227, between the readout's right edge and the panel's.
  const ui::Rect beside{r.right(), r.top, 228 - r.right(), r.height};
  const auto besideBefore = region(window, beside);
  const ui::Rect lastColumns{r.right() - 20, r.top, 20, r.height};
  const auto lastBefore = region(window, lastColumns);
  window.readout().show("Initial Out Delay Speed  :: Initial Out Delay Speed ", "27.5Hz");
  // Shows that the text really runs to the edge, so the unchanged columns beside it mean clipping
  // and not a short text.
  EXPECT_NE(region(window, lastColumns), lastBefore);
  EXPECT_EQ(region(window, beside), besideBefore);
}

TEST_F(PictureTest, IndicesWithoutAReadoutLeaveItAlone) {
  const auto before = region(window, readoutArea(window));
  for (const int index : {22, 23, 24, 26, 100, -1}) window.readout().showParameter(index, 0.5f);
  EXPECT_EQ(region(window, readoutArea(window)), before);
}

}  // namespace
}  // namespace torvix
