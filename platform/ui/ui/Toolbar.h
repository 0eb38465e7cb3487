#pragma once
#include <memory>
#include <vector>

#include "ui/BarStyle.h"
#include "ui/View.h"

namespace ui {

class BarButtonItem;

// A bar of items side by side from the left edge: a title item is a button as wide as its
// title plus kButtonPadding on each side, a custom view keeps its width, a fixed space
// takes its width, and flexible spaces share what is left equally. Every item is centred
// vertically. A title item's colour is its title attributes' colour, else its tint, else
// the bar's tint; its font the attributes' font, else the system font 17 (bold for Done).
class Toolbar : public View {
 public:
  static constexpr double kButtonPadding = 8;
  static constexpr double kDefaultHeight = 44;

  explicit Toolbar(const gfx::Rect& frame = {});

  const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<BarButtonItem>> items);
  // A style sets the bar's background to its colour (light grey, or black for the black
  // styles); a background colour set afterwards wins.
  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle style);
  // The view that shows the item now (its button or custom view); null for spaces and
  // items not on the bar.
  std::shared_ptr<View> viewForItem(const BarButtonItem& item) const;

  void layoutSubviews() override;
  std::string className() const override { return "Toolbar"; }

 private:
  void reload();
  std::shared_ptr<View> makeItemView(const std::shared_ptr<BarButtonItem>& item);

  std::vector<std::shared_ptr<BarButtonItem>> items_;
  BarStyle barStyle_ = BarStyle::Default;
  // One per item, null for spaces.
  std::vector<std::shared_ptr<View>> views_;
};

}  // namespace ui
