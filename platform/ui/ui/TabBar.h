#pragma once
#include <memory>
#include <vector>

#include "ui/View.h"

namespace gfx {
class Image;
}  // namespace gfx

namespace ui {

class Button;
class TabBar;
class TabBarItem;

class TabBarDelegate {
 public:
  virtual ~TabBarDelegate() = default;
  virtual void didSelectItem(TabBar& /*bar*/, TabBarItem& /*item*/) {}
};

// The plain bar of tabs along the bottom: one button per item, equal widths, the selected
// one in the tint colour. Its background and top hairline are drawn on its own layer, so
// whoever lays other views into the bar may remove the item buttons without losing them;
// they come back only when the items are set again.
class TabBar : public View {
 public:
  static constexpr double kHeight = 49;

  explicit TabBar(const gfx::Rect& frame = {});

  const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<TabBarItem>> items);
  std::shared_ptr<TabBarItem> selectedItem() const { return selected_.lock(); }
  void setSelectedItem(const std::shared_ptr<TabBarItem>& item);
  std::shared_ptr<TabBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TabBarDelegate> d) { delegate_ = std::move(d); }

  // None: the class-wide appearance, else the system's.
  void setBackgroundImage(std::shared_ptr<const gfx::Image> image);
  std::shared_ptr<const gfx::Image> backgroundImage() const;
  // An image of no size draws no line.
  void setShadowImage(std::shared_ptr<const gfx::Image> image);
  std::shared_ptr<const gfx::Image> shadowImage() const;
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool t);

  struct Appearance {
    std::shared_ptr<const gfx::Image> backgroundImage;
    std::shared_ptr<const gfx::Image> shadowImage;
  };
  static Appearance& appearance();

  // The button that shows an item, while it is in the bar.
  std::shared_ptr<Button> buttonForItem(const TabBarItem* item) const;

  gfx::Size sizeThatFits(gfx::Size size) const override { return {size.width, kHeight}; }
  void layoutSubviews() override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  bool overridesDraw() const override { return true; }
  void didMoveToWindow() override { updateBackground(); }
  std::string className() const override { return "TabBar"; }

 private:
  void rebuildButtons();
  void updateButtons();
  void updateBackground();

  std::vector<std::shared_ptr<TabBarItem>> items_;
  std::vector<std::shared_ptr<Button>> buttons_;
  std::weak_ptr<TabBarItem> selected_;
  std::weak_ptr<TabBarDelegate> delegate_;
  std::shared_ptr<const gfx::Image> backgroundImage_;
  std::shared_ptr<const gfx::Image> shadowImage_;
  bool translucent_ = true;
};

}  // namespace ui
