// The widget layer on its own: stacking, clipping, transparency, image-list
// masks, invalidation and mouse capture, on a small form.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Text.h"
#include "ui/Form.h"
#include "ui/MaskedImage.h"
#include "ui/Panel.h"
#include "ui/Picture.h"

namespace torvix::ui {
namespace {

using platform::MouseButton;
using platform::MouseEvent;

constexpr Colour kFormColour = 0x102030;

Bitmap filled(int w, int h, Colour c) { return Bitmap(w, h, c); }

class UiTest : public ::testing::Test {
 protected:
  // Must stay declared before form: members are built in declaration order, and form's initialiser
  // dereferences this pointer. Destruction runs in reverse, so the rasterizer also outlives the
  // form.
  std::unique_ptr<platform::TextRasterizer> text = platform::TextRasterizer::create();
  Form form{"form", 40, 30, kFormColour, *text};
  // Reads the framebuffer as it stands and asks for no repaint, so every pixel check also relies
  // on the preceding change having been composed by the time its call returned.
  Colour at(int x, int y) const { return form.framebuffer().pixel(x, y); }
};

TEST_F(UiTest, LaterControlsLieAboveAndPanelsAboveGraphicControls) {
  auto& panel = form.add(std::make_unique<Panel>("panel", Rect{10, 10, 10, 10}));
  // Created after the panel, yet beneath it: a graphic control is painted on
  // its parent's surface, beneath every child window.
  form.add(std::make_unique<Picture>("under", Rect{0, 0, 40, 30}, false, filled(40, 30, 0x111111)));
  // Overlaps "under" in the top-left 5 by 5 pixels. Both are graphic controls on the same parent,
  // so the order of adding decides, and (2, 2) shows 0x222222.
  form.add(std::make_unique<Picture>("over", Rect{0, 0, 5, 5}, false, filled(5, 5, 0x222222)));
  EXPECT_EQ(at(2, 2), 0x222222u);
  EXPECT_EQ(at(30, 20), 0x111111u);
  EXPECT_EQ(at(15, 15), Panel::kFace);
  // Hit testing has to follow the same stacking as painting: "under" covers this point too and was
  // added later, yet the panel is found.
  EXPECT_EQ(form.controlAt(15, 15), &panel);
  EXPECT_EQ(form.controlAt(2, 2)->name(), "over");
}

TEST_F(UiTest, PanelHasRaisedEdgeAndClipsItsChildren) {
  // A Rect is left, top, width, height, with the far edges exclusive: this panel covers x 10 to 17
  // and y 10 to 15, so (18, 12) and (12, 16) below are the first pixels outside it.
  auto& panel = form.add(std::make_unique<Panel>("panel", Rect{10, 10, 8, 6}));
  // Reaches past the panel on every side; only the inside shows.
  panel.add(std::make_unique<Picture>("big", Rect{-3, -3, 20, 20}, false, filled(20, 20, 0x333333)));
  // Child positions count from the panel's corner, so -3 puts the picture at (7, 7) on the form,
  // reaching to (26, 26). Unclipped it would cover all three outside points checked next.
  EXPECT_EQ(at(12, 12), 0x333333u);
  EXPECT_EQ(at(9, 12), kFormColour);
  EXPECT_EQ(at(18, 12), kFormColour);
  EXPECT_EQ(at(12, 16), kFormColour);

  auto& bare = form.add(std::make_unique<Panel>("bare", Rect{25, 5, 6, 4}));
  EXPECT_EQ(at(25, 5), Panel::kHighlight);  // top-left corner
  EXPECT_EQ(at(27, 5), Panel::kHighlight);  // top row
  EXPECT_EQ(at(25, 7), Panel::kHighlight);  // left column
  // The far edges are at 25 + 6 - 1 = 30 and 5 + 4 - 1 = 8. Shadow wins the two corners it shares
  // with the highlight.
  EXPECT_EQ(at(30, 5), Panel::kShadow);     // right column, its top too
  EXPECT_EQ(at(30, 8), Panel::kShadow);
  EXPECT_EQ(at(25, 8), Panel::kShadow);  // bottom row, its left end too
  EXPECT_EQ(at(27, 6), Panel::kFace);
  EXPECT_EQ(bare.formRect(), (Rect{25, 5, 6, 4}));
}

TEST_F(UiTest, TransparentPictureShowsBeneathWhereItsBottomLeftColourIs) {
  form.add(std::make_unique<Picture>("ground", Rect{0, 0, 40, 30}, false, filled(40, 30, 0x444444)));
  Bitmap art(4, 3, 0x00FF00);  // the bottom-left pixel's colour is the key
  art.setPixel(1, 1, 0x0000FF);
  art.setPixel(3, 0, 0xFF0000);
  form.add(std::make_unique<Picture>("sprite", Rect{5, 5, 4, 3}, true, art));
  // The sprite's corner is at (5, 5), so the art's (1, 1) and (3, 0) appear at (6, 6) and (8, 5).
  // This point and (8, 7) are art pixels (0, 0) and (3, 2), which have the key colour and let the
  // ground through.
  EXPECT_EQ(at(5, 5), 0x444444u);
  EXPECT_EQ(at(6, 6), 0x0000FFu);
  EXPECT_EQ(at(8, 5), 0xFF0000u);
  EXPECT_EQ(at(8, 7), 0x444444u);
}

TEST_F(UiTest, PictureWithoutPictureShowsNothingUntilDrawnOn) {
  form.add(std::make_unique<Picture>("ground", Rect{0, 0, 40, 30}, false, filled(40, 30, 0x444444)));
  auto& empty = form.add(std::make_unique<Picture>("empty", Rect{2, 2, 6, 6}, false));
  EXPECT_FALSE(empty.hasPicture());
  EXPECT_EQ(at(3, 3), 0x444444u);
  empty.canvas().brushColour = 0x555555;
  // Canvas coordinates count from the picture's own corner: with the control at (2, 2), this fills
  // form pixels (3, 3) to (4, 4) and leaves the border around them untouched.
  empty.canvas().fillRect({1, 1, 2, 2});
  EXPECT_TRUE(empty.hasPicture());
  EXPECT_EQ(at(3, 3), 0x555555u);
  EXPECT_EQ(at(2, 2), 0xFFFFFFu);  // a new picture starts white
}

TEST_F(UiTest, MaskedImageDrawsThroughItsMaskAndCanvasesCopy) {
  Bitmap image(3, 2, 0x0A0B0C);
  Bitmap mask(3, 2, 0);
  // White in the mask keeps the destination and black takes the image. Drawn at (1, 1), the two
  // white pixels land on (1, 1) and (3, 2), which stay 0x777777, while black ones such as (2, 1)
  // and (1, 2) receive the image colour.
  mask.setPixel(0, 0, 0xFFFFFF);
  mask.setPixel(2, 1, 0xFFFFFF);
  const MaskedImage masked(image, mask);
  // Image and mask must have the same size; here the mask is one column short, and the constructor
  // throws.
  EXPECT_THROW(MaskedImage(Bitmap(3, 2), Bitmap(2, 2)), std::invalid_argument);

  auto& work = form.add(std::make_unique<Picture>("work", Rect{0, 0, 5, 5}, false));
  work.canvas().brushColour = 0x777777;
  work.canvas().fillRect({0, 0, 5, 5});
  masked.draw(work.canvas(), 1, 1);
  EXPECT_EQ(at(1, 1), 0x777777u);
  EXPECT_EQ(at(2, 1), 0x0A0B0Cu);
  EXPECT_EQ(at(3, 2), 0x777777u);
  EXPECT_EQ(at(1, 2), 0x0A0B0Cu);

  auto& copy = form.add(std::make_unique<Picture>("copy", Rect{10, 0, 5, 5}, false));
  copy.canvas().copyRect({0, 0, 5, 5}, work.canvas(), {0, 0, 5, 5});
  // Compares what the form shows for both controls, the copy lying 10 pixels to the right, so kept
  // and masked pixels must both have been copied.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(at(10 + x, y), at(x, y)) << x << "," << y;
}

TEST_F(UiTest, ChangesAreComposedAtOnceAndReportedClippedToTheForm) {
  std::vector<Rect> reported;
  // Set before the first add, because adding a visible control is itself a change that must be
  // reported.
  form.OnAreaChanged = [&](const Rect& r) { reported.push_back(r); };
  auto& panel = form.add(std::make_unique<Panel>("panel", Rect{30, 20, 20, 20}));
  ASSERT_EQ(reported.size(), 1u);
  // The panel runs to x 49 and y 39, but the form ends at 39 and 29, which leaves 10 by 10 of it.
  EXPECT_EQ(reported[0], (Rect{30, 20, 10, 10}));
  reported.clear();
  auto& picture = panel.add(std::make_unique<Picture>("p", Rect{2, 2, 4, 4}, false));
  picture.surface();  // its new picture changes all of it
  ASSERT_EQ(reported.size(), 2u);
  // The add made the first report and the new surface the second. Reports are in form coordinates:
  // panel (30, 20) plus picture (2, 2) gives (32, 22).
  EXPECT_EQ(reported[1], (Rect{32, 22, 4, 4}));
  reported.clear();
  picture.canvas().brushColour = 0x123456;
  picture.canvas().fillRect({1, 1, 2, 2});
  // Exactly one report: choosing a brush colour changes no pixels, and the fill reports just its
  // own rectangle, (32, 22) plus (1, 1), not the whole picture.
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], (Rect{33, 23, 2, 2}));
  EXPECT_EQ(at(33, 23), 0x123456u);

  // A hidden control changes nothing on the screen.
  auto hidden = std::make_unique<Picture>("hidden", Rect{0, 0, 10, 10}, false);
  hidden->setVisible(false);
  auto& h = form.add(std::move(hidden));
  reported.clear();
  h.canvas().fillRect({0, 0, 10, 10});
  EXPECT_TRUE(reported.empty());
  // Hit testing passes over the hidden control as well, and where no child is hit the answer is
  // the form itself, not null.
  EXPECT_EQ(form.controlAt(1, 1), &form);
}

TEST_F(UiTest, LeftPressCapturesThePressedControlUntilTheLeftRelease) {
  auto& a = form.add(std::make_unique<Picture>("a", Rect{0, 0, 10, 10}, false));
  auto& b = form.add(std::make_unique<Picture>("b", Rect{20, 0, 10, 10}, false));
  std::vector<std::string> seen;
  // Builds a handler that logs its label, the control's name and the coordinates it was given. The
  // label is captured by value, since the parameter is gone once record returns; the string
  // literal it points to lives on.
  const auto record = [&seen](const char* what) {
    return [&seen, what](Control& s, MouseButton, bool, int x, int y) {
      seen.push_back(std::string(what) + " " + s.name() + " " + std::to_string(x) + " " + std::to_string(y));
    };
  };
  for (Control* c : {static_cast<Control*>(&a), static_cast<Control*>(&b)}) {
    c->OnMouseDown = record("down");
    c->OnMouseUp = record("up");
    c->OnMouseMove = [&seen](Control& s, bool shift, int x, int y) {
      seen.push_back("move " + s.name() + " " + std::to_string(x) + " " + std::to_string(y) + (shift ? " shift" : ""));
    };
  }
  using K = MouseEvent::Kind;
  form.dispatchMouse({K::Down, 5, 5, MouseButton::Left, false});
  form.dispatchMouse({K::Move, 25, 5, MouseButton::None, true});    // over b, still a's
  form.dispatchMouse({K::Move, -7, 50, MouseButton::None, false});  // outside the form
  // While a holds the capture, another button's press over b goes to a as well, and its release
  // does not end the capture: the left release that follows is still a's.
  form.dispatchMouse({K::Down, 25, 5, MouseButton::Right, false});
  form.dispatchMouse({K::Up, 25, 5, MouseButton::Right, false});
  form.dispatchMouse({K::Up, 25, 5, MouseButton::Left, false});
  // Coordinates are relative to the receiving control. b starts at x 20, so 25 arrives as 5; a
  // sits at the origin, so its numbers equal the form's, even negative ones.
  form.dispatchMouse({K::Move, 25, 5, MouseButton::None, false});   // b's again
  form.dispatchMouse({K::Down, 25, 5, MouseButton::Right, false});  // no capture
  form.dispatchMouse({K::Move, 5, 5, MouseButton::None, false});
  form.dispatchMouse({K::Move, 100, 5, MouseButton::None, false});  // outside, nobody
  // Ten events give nine entries, because the last move lies outside the form with no button
  // captured and reaches no control.
  const std::vector<std::string> expected = {"down a 5 5",  "move a 25 5 shift", "move a -7 50",
                                             "down a 25 5", "up a 25 5",         "up a 25 5",
                                             "move b 5 5",  "down b 5 5",        "move a 5 5"};
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace torvix::ui
