#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gfx/Color.h"
#include "gfx/TextAttributes.h"
#include "ui/BarStyle.h"
#include "ui/View.h"

namespace gfx {
class Image;
}  // namespace gfx

namespace ui {

class BarButtonItem;
class Button;
class Label;
class NavigationItem;

// The bar at the top of a navigation stack: it shows the top item's title (or title
// view), its bar items, and a back button to the item below unless the top item has
// left items or hides it. Fixed layout of ours, 44 points high: left items from x 8 and
// right items from the right edge less 8, 8 apart, centred vertically; the title centred
// on the bar, pushed inward when it would overlap the items. A top item with a prompt
// makes the bar kPromptHeight taller, the prompt centred in that strip above the
// 44-point row, as a phone's bar grows; the bar asks its superview for a layout when its
// height changes. The background reaches 20 points above the bar, under the status bar.
class NavigationBar : public View {
 public:
  static constexpr double kHeight = 44;
  static constexpr double kMargin = 8;
  static constexpr double kPromptHeight = 30;
  static constexpr double kPromptFontSize = 13;

  explicit NavigationBar(const gfx::Rect& frame = {});

  const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool animated = false);
  void pushNavigationItem(std::shared_ptr<NavigationItem> item, bool animated = false);
  std::shared_ptr<NavigationItem> popNavigationItem(bool animated = false);
  std::shared_ptr<NavigationItem> topItem() const;
  std::shared_ptr<NavigationItem> backItem() const;

  // Run when the back button is tapped.
  void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

  // Title attributes over the class-wide ones over bold 17 pt black.
  gfx::TextAttributes titleTextAttributes() const;
  void setTitleTextAttributes(std::optional<gfx::TextAttributes> a);
  // None: the class-wide appearance, else the system's. The bar is always of the default
  // metrics here (44 points high); a compact bar's image is kept for those who ask.
  void setBackgroundImage(std::shared_ptr<const gfx::Image> image, BarMetrics metrics = BarMetrics::Default);
  std::shared_ptr<const gfx::Image> backgroundImage(BarMetrics metrics = BarMetrics::Default) const;
  // An image of no size draws no hairline under the bar.
  void setShadowImage(std::shared_ptr<const gfx::Image> image);
  std::shared_ptr<const gfx::Image> shadowImage() const;
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool t);
  std::optional<gfx::Color> barTintColor() const { return barTint_; }
  void setBarTintColor(std::optional<gfx::Color> c);
  // Without a bar tint or an image the black styles draw a black bar.
  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle style);

  // Everything a screen changes when it styles the bar for itself, so that it can put the
  // bar back as it found it when it goes. The tint is kept as it showed (inherited or not).
  struct Look {
    bool hidden = false;
    bool translucent = true;
    BarStyle barStyle = BarStyle::Default;
    gfx::Color tintColor;
    std::optional<gfx::Color> barTintColor;
    std::shared_ptr<const gfx::Image> backgroundImage;
    std::shared_ptr<const gfx::Image> compactBackgroundImage;
    std::shared_ptr<const gfx::Image> shadowImage;
  };
  Look look() const;
  void setLook(const Look& look);

  struct Appearance {
    std::optional<gfx::TextAttributes> titleTextAttributes;
    std::shared_ptr<const gfx::Image> backgroundImage;
    std::shared_ptr<const gfx::Image> shadowImage;
  };
  static Appearance& appearance();

  // The views now showing, for tests and for whoever needs their frames.
  const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<Button>& backButton() const { return backButton_; }
  const std::shared_ptr<Label>& promptLabel() const { return promptLabel_; }
  // The view of a bar item shown now (its custom view or the button made for it).
  std::shared_ptr<View> viewForItem(const BarButtonItem* item) const;

  // kHeight, plus kPromptHeight while the top item has a prompt.
  double barHeight() const;
  gfx::Size sizeThatFits(gfx::Size size) const override { return {size.width, barHeight()}; }
  void layoutSubviews() override;
  void didMoveToWindow() override;
  std::string className() const override { return "NavigationBar"; }

 private:
  void reload();
  void updateBackground();
  std::shared_ptr<View> makeItemView(const std::shared_ptr<BarButtonItem>& item);

  std::vector<std::shared_ptr<NavigationItem>> items_;
  std::function<void()> backAction_;
  std::optional<gfx::TextAttributes> titleAttributes_;
  std::shared_ptr<const gfx::Image> backgroundImage_;
  std::shared_ptr<const gfx::Image> compactBackgroundImage_;
  BarStyle barStyle_ = BarStyle::Default;
  std::shared_ptr<const gfx::Image> shadowImage_;
  std::optional<gfx::Color> barTint_;
  bool translucent_ = true;

  std::shared_ptr<View> background_;
  std::shared_ptr<View> shadow_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<Label> promptLabel_;
  std::shared_ptr<View> titleView_;
  std::shared_ptr<Button> backButton_;
  std::vector<std::pair<std::shared_ptr<BarButtonItem>, std::shared_ptr<View>>> left_;
  std::vector<std::pair<std::shared_ptr<BarButtonItem>, std::shared_ptr<View>>> right_;
};

}  // namespace ui
