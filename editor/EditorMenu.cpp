/*
 * Lays out, paints and hit-tests a one-column popup menu whose items fall into groups wherever the
 * kind changes between neighbours. Positions are worked out at 100 % and then scaled, and itemRect
 * serves both painting and hit-testing, so the two agree. paintItems draws the whole menu once;
 * after that, highlight repaints just the rows whose state changes.
 */
#include "editor/EditorMenu.h"

#include <algorithm>

#include "model/EditorLayout.h"

namespace torvix {
namespace {

// At 100 %; every length scales with the editor's size.
constexpr int kWidth = 150;
constexpr int kItemHeight = 16;
constexpr int kPadding = 3;
constexpr int kGap = 7;  // between two groups, a line across its middle
constexpr int kTextLeft = 18;
constexpr int kTextTop = 1;
constexpr int kMarkLeft = 7;
constexpr int kMarkSize = 5;
constexpr int kFontPoints = 10;

constexpr ui::Colour kFace = 0x3C3D5B;  // the caption plates' fill
constexpr ui::Colour kOutline = 0x000000;
constexpr ui::Colour kHighlight = 0x5070AF;  // the title's blue
constexpr ui::Colour kText = 0xFFFFFF;
constexpr ui::Colour kRule = 0x7A95A2;  // the plates' halo

// How many groups begin above item `index` (items.size(): the whole menu).
int gapsAbove(const std::vector<EditorMenu::Item>& items, size_t index) {
  int gaps = 0;
  for (size_t i = 1; i < index; ++i)
    if (items[i].kind != items[i - 1].kind) ++gaps;
  return gaps;
}

int heightOf(const std::vector<EditorMenu::Item>& items) {
  // Three items in two groups take 2 * 3 + 3 * 16 + 7 = 61 at 100 %.
  return 2 * kPadding + static_cast<int>(items.size()) * kItemHeight + gapsAbove(items, items.size()) * kGap;
}

}  // namespace

EditorMenu::EditorMenu(std::vector<Item> items, int x, int y, int formWidth, int formHeight, int percent)
    : ui::Picture(
          "menu",
          [&] {
            // The base is initialised before items_, so heightOf still sees the full list here;
            // the move comes later.
            const int w = layout::scaled(kWidth, percent);
            const int h = layout::scaled(heightOf(items), percent);
            // The outer max wins when the form is smaller than the menu: the top left corner stays
            // visible.
            return ui::Rect{std::max(0, std::min(x, formWidth - w)), std::max(0, std::min(y, formHeight - h)), w, h};
          }(),
          false),
      items_(std::move(items)),
      percent_(percent) {}

ui::Rect EditorMenu::itemRect(int index) const {
  // The + 1 counts a gap directly before this item too: the third item, first of a second group,
  // starts at 3 + 2 * 16 + 7 = 42.
  const int top = kPadding + index * kItemHeight + gapsAbove(items_, static_cast<size_t>(index) + 1) * kGap;
  const layout::Box b = layout::scaled({kPadding, top, kWidth - 2 * kPadding, kItemHeight}, percent_);
  return {b.left, b.top, b.width, b.height};
}

int EditorMenu::itemAt(int x, int y) const {
  for (int i = 0; i < itemCount(); ++i)
    if (itemRect(i).contains(x, y)) return i;
  // Padding and the gaps between groups belong to no item.
  return -1;
}

void EditorMenu::paintItems() {
  ui::Canvas& c = canvas();
  const ui::Rect whole{0, 0, bounds().width, bounds().height};
  const int line = std::max(1, layout::scaled(1, percent_));
  c.brushColour = kOutline;
  c.fillRect(whole);
  c.brushColour = kFace;
  c.fillRect({line, line, whole.width - 2 * line, whole.height - 2 * line});
  for (int i = 0; i < itemCount(); ++i) {
    if (i > 0 && items_[static_cast<size_t>(i)].kind != items_[static_cast<size_t>(i - 1)].kind) {
      const ui::Rect above = itemRect(i);
      c.brushColour = kRule;
      // At 100 % this is top - 3 - 0 - 1, the middle row of the seven in the gap.
      c.fillRect({above.left, above.top - layout::scaled(kGap, percent_) / 2 - line / 2 - 1, above.width, line});
    }
    paintItem(i);
  }
}

void EditorMenu::paintItem(int index) {
  const Item& it = items_[static_cast<size_t>(index)];
  const ui::Rect r = itemRect(index);
  ui::Canvas& c = canvas();
  c.brushColour = index == highlighted_ ? kHighlight : kFace;
  c.fillRect(r);
  if (it.current) {
    const int size = layout::scaled(kMarkSize, percent_);
    c.brushColour = kText;
    // kMarkLeft is the mark's centre, not its edge: at 100 % it spans 5 to 9 from the row's left.
    c.fillRect({r.left + layout::scaled(kMarkLeft, percent_) - size / 2, r.top + (r.height - size) / 2, size, size});
  }
  c.font.name = "Arial";
  c.font.size = kFontPoints;
  c.font.percent = percent_;
  c.font.bold = false;
  c.font.colour = kText;
  c.textOut(r.left + layout::scaled(kTextLeft, percent_), r.top + layout::scaled(kTextTop, percent_), it.label);
}

void EditorMenu::highlight(int index) {
  if (index == highlighted_) return;
  const int before = highlighted_;
  // Set before painting, because paintItem picks the fill by comparing with highlighted_;
  // otherwise the old row would stay blue.
  highlighted_ = index;
  if (before >= 0) paintItem(before);
  if (index >= 0) paintItem(index);
}

}  // namespace torvix
