/*
 * Keeps one button per item and restyles them whenever the selection or an item changes. setItems
 * swaps the item list and rebuilds the buttons. updateButtons copies each item's title, badge,
 * image and enabled flag onto its button. Background and shadow images fall back from the bar's
 * own setting to the shared class-wide appearance.
 */
#include "ui/TabBar.h"

#include <algorithm>

#include "fnd/WeakCall.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/TabBarItem.h"

namespace ui {

TabBar::TabBar(const gfx::Rect& frame) : View(frame) {
  // Flexible width and top margin keep the bar full width and on the bottom edge when the
  // superview resizes.
  setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
  updateBackground();
}

TabBar::Appearance& TabBar::appearance() {
  // One shared value for every bar; backgroundImage() and shadowImage() use it when the bar has
  // none of its own.
  static Appearance a;
  return a;
}

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items) {
  // Old items lose their handler, so they stop refreshing this bar.
  for (auto& item : items_) item->setChangeHandler({});
  items_ = std::move(items);
  // A selection that is not among the new items is dropped.
  if (auto s = selected_.lock(); s && std::find(items_.begin(), items_.end(), s) == items_.end())
    selected_.reset();
  for (auto& item : items_) item->setChangeHandler(fnd::weakCall(*this, &TabBar::updateButtons));
  rebuildButtons();
}

void TabBar::setSelectedItem(const std::shared_ptr<TabBarItem>& item) {
  selected_ = item;
  updateButtons();
}

void TabBar::rebuildButtons() {
  for (auto& b : buttons_) b->removeFromSuperview();
  buttons_.clear();
  // The action holds the bar and item only weakly, so a button does not keep either alive; a tap
  // after either is gone does nothing.
  std::weak_ptr<TabBar> weakSelf = sharedAs<TabBar>();
  for (auto& item : items_) {
    auto button = Button::make(ButtonType::Custom);
    button->titleLabel()->setFont(gfx::Font::systemFont(10));
    std::weak_ptr<TabBarItem> weakItem = item;
    button->addTarget(
        [weakSelf, weakItem](Control&, const Event*) {
          auto bar = weakSelf.lock();
          auto it = weakItem.lock();
          // Taps on a disabled item select nothing and reach no delegate.
          if (!bar || !it || !it->isEnabled()) return;
          bar->setSelectedItem(it);
          if (auto d = bar->delegate()) d->didSelectItem(*bar, *it);
        },
        ControlEventTouchUpInside);
    buttons_.push_back(button);
    addSubview(button);
  }
  updateButtons();
  setNeedsLayout();
}

void TabBar::updateButtons() {
  auto selected = selected_.lock();
  // Items and buttons pair by index; the loop stops at the shorter list.
  for (std::size_t i = 0; i < items_.size() && i < buttons_.size(); ++i) {
    auto& item = items_[i];
    auto& button = buttons_[i];
    bool isSelected = item == selected;
    std::string title = item->title();
    // A non-empty badge is shown after the title, e.g. "Inbox" with badge "3" becomes "Inbox (3)".
    if (item->badgeValue() && !item->badgeValue()->empty()) title += " (" + *item->badgeValue() + ")";
    button->setTitle(title);
    button->setTitleColor(isSelected ? tintColor() : gfx::Color::rgb(146, 146, 146));
    button->setImage(isSelected ? item->selectedImage() : item->image());
    button->setSelected(isSelected);
    button->setEnabled(item->isEnabled());
  }
}

std::shared_ptr<Button> TabBar::buttonForItem(const TabBarItem* item) const {
  for (std::size_t i = 0; i < items_.size() && i < buttons_.size(); ++i)
    if (items_[i].get() == item && buttons_[i]->superview().get() == this) return buttons_[i];
  return nullptr;
}

void TabBar::layoutSubviews() {
  if (buttons_.empty()) return;
  // Equal widths: a 320-point bar with 4 buttons gives frames at x 0, 80, 160 and 240, each 80
  // wide.
  double w = bounds().width() / static_cast<double>(buttons_.size());
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i]->setFrame({w * static_cast<double>(i), 0, w, bounds().height()});
}

void TabBar::setBackgroundImage(std::shared_ptr<const gfx::Image> image) {
  backgroundImage_ = std::move(image);
  updateBackground();
}

std::shared_ptr<const gfx::Image> TabBar::backgroundImage() const {
  return backgroundImage_ ? backgroundImage_ : appearance().backgroundImage;
}

void TabBar::setShadowImage(std::shared_ptr<const gfx::Image> image) {
  shadowImage_ = std::move(image);
  setNeedsDisplay();
}

std::shared_ptr<const gfx::Image> TabBar::shadowImage() const {
  return shadowImage_ ? shadowImage_ : appearance().shadowImage;
}

void TabBar::setTranslucent(bool t) {
  translucent_ = t;
  updateBackground();
}

void TabBar::updateBackground() {
  auto image = backgroundImage();
  // An image with no size is not used as contents, but since it is still an image the colour below
  // is cleared as well.
  layer()->setContents(image && !image->size().isEmpty() ? image : nullptr);
  if (image) {
    setBackgroundColor(gfx::Color::clear());
  } else {
    setBackgroundColor(gfx::Color::rgb(247, 247, 247, translucent_ ? 0.96 : 1));
  }
  setNeedsDisplay();
}

void TabBar::draw(gfx::Context& context, const gfx::Rect& /*rect*/) {
  auto shadow = shadowImage();
  // One device pixel: at scale 2 the line is 0.5 points tall.
  double hairline = 1 / Screen::main().scale();
  gfx::Rect line{0, 0, bounds().width(), hairline};
  if (!shadow) {
    context.setFillColor(gfx::Color::black().withAlpha(0.3));
    context.fillRect(line);
  } else if (!shadow->size().isEmpty()) {
    // The shadow image is stretched to the bar's width at its own height.
    context.drawImage(shadow, {0, 0, bounds().width(), shadow->size().height});
  }
}

}  // namespace ui
