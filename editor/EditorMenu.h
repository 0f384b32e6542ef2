// The editor's own menu, drawn in its window in the editor's look (the
// caption plates' navy with white text, a black outline): the programs by
// name, then the sizes, then the sweep modes, the current one of each group
// marked. It lies above every other control while it is open.
#pragma once

#include <string>
#include <vector>

#include "ui/Picture.h"

namespace torvix {

class EditorMenu : public ui::Picture {
 public:
  struct Item {
    enum class Kind { Program, Size, SweepSync };
    Kind kind;
    int value;  // the program's index, the size in percent, or the SweepSync mode's number
    std::string label;
    bool current;
  };

  // Opens at the form's point (x, y), moved left and up as far as it takes
  // to lie inside a form of formWidth x formHeight. percent: the editor's size.
  EditorMenu(std::vector<Item> items, int x, int y, int formWidth, int formHeight, int percent);

  // Paints every item; once the menu is placed on its form, which draws its text.
  void paintItems();
  // The item under a point of the menu's own coordinates; -1 for none.
  int itemAt(int x, int y) const;
  const Item& item(int index) const { return items_[static_cast<size_t>(index)]; }
  int itemCount() const { return static_cast<int>(items_.size()); }
  // Marks the item under the pointer (-1: none), as the pointer moves.
  void highlight(int index);
  // Where an item lies, in the menu's coordinates.
  ui::Rect itemRect(int index) const;

 protected:
  bool windowed() const override { return true; }

 private:
  void paintItem(int index);

  std::vector<Item> items_;
  int percent_;
  int highlighted_ = -1;
};

}  // namespace torvix
