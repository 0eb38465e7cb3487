/*
 * Builds and lays out the bar's item views. setItems hooks every new item so that any change
 * rebuilds the views through reload, which makes one view per item (a button, the item's custom
 * view, or null for a space) at the same index as its item in views_. layoutSubviews measures
 * those views in one pass and places them left to right in a second.
 */
#include "ui/Toolbar.h"

#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace ui {

namespace {
bool isSpace(const BarButtonItem& item) {
  auto kind = item.systemItemKind();
  return kind == BarButtonSystemItem::FlexibleSpace || kind == BarButtonSystemItem::FixedSpace;
}
}  // namespace

// Applying the default style here gives a new bar its light grey background.
Toolbar::Toolbar(const gfx::Rect& frame) : View(frame) { setBarStyle(BarStyle::Default); }

void Toolbar::setBarStyle(BarStyle style) {
  barStyle_ = style;
  setBackgroundColor(style == BarStyle::Default ? gfx::Color::rgb(248, 248, 248) : gfx::Color::black());
}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
  // Old items lose their handler first, so a change to an item no longer on the bar does not
  // rebuild it.
  for (auto& item : items_) item->setChangeHandler({});
  items_ = std::move(items);
  std::weak_ptr<Toolbar> weakSelf = sharedAs<Toolbar>();
  for (auto& item : items_) {
    // The handler holds the bar weakly, so an item does not keep the bar alive, and a change after
    // the bar is gone does nothing.
    item->setChangeHandler([weakSelf] { if (auto bar = weakSelf.lock()) bar->reload(); });
  }
  reload();
}

std::shared_ptr<View> Toolbar::viewForItem(const BarButtonItem& item) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // Items match by identity, and views_ runs parallel to items_, so the same index gives the
    // item's view.
    if (items_[i].get() == &item) return views_[i];
  }
  return nullptr;
}

void Toolbar::reload() {
  for (auto& view : views_) {
    if (view) view->removeFromSuperview();
  }
  views_.clear();
  for (auto& item : items_) {
    auto view = isSpace(*item) ? nullptr : makeItemView(item);
    if (view) addSubview(view);
    views_.push_back(view);
  }
  setNeedsLayout();
}

std::shared_ptr<View> Toolbar::makeItemView(const std::shared_ptr<BarButtonItem>& item) {
  if (item->customView()) return item->customView();
  auto button = Button::make(ButtonType::Custom);
  const auto& attributes = item->titleTextAttributes();
  button->titleLabel()->setFont(attributes.font.value_or(
      item->style() == BarButtonItemStyle::Done ? gfx::Font::boldSystemFont(17) : gfx::Font::systemFont(17)));
  if (item->tintColor()) button->setTintColor(item->tintColor());
  // Without a colour in the attributes, the title takes the button's tint, which is the item's own
  // tint when it has one.
  button->setTitleColor(attributes.color.value_or(button->tintColor()));
  button->setTitle(item->title());
  button->setImage(item->image());
  button->setEnabled(item->isEnabled());
  button->setContentEdgeInsets({0, kButtonPadding, 0, kButtonPadding});
  std::weak_ptr<BarButtonItem> weakItem = item;
  button->addTarget([weakItem](Control&, const Event*) { if (auto i = weakItem.lock()) i->perform(); },
                    ControlEventTouchUpInside);
  // Sizing to fit fixes the button's width at its title plus kButtonPadding on each side; layout
  // keeps that width and replaces the height.
  button->sizeToFit();
  return button;
}

void Toolbar::layoutSubviews() {
  gfx::Size size = bounds().size;
  double used = 0;
  int flexible = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    auto kind = items_[i]->systemItemKind();
    if (kind == BarButtonSystemItem::FlexibleSpace) {
      ++flexible;
    } else if (kind == BarButtonSystemItem::FixedSpace) {
      used += items_[i]->width();
    } else {
      used += views_[i]->frame().size.width;
    }
  }
  // Leftover width is never negative: items wider than the bar leave flexible spaces 0 wide and
  // run past the right edge. Example: 320 wide with fixed 10, two 50-wide buttons and fixed 10
  // uses 120, so a single flexible space takes 200.
  double flexibleWidth = flexible > 0 ? std::max(0.0, size.width - used) / flexible : 0;
  double x = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    auto kind = items_[i]->systemItemKind();
    if (kind == BarButtonSystemItem::FlexibleSpace) {
      x += flexibleWidth;
    } else if (kind == BarButtonSystemItem::FixedSpace) {
      x += items_[i]->width();
    } else {
      gfx::Size own = views_[i]->frame().size;
      // A button the bar made for a title takes the bar's height; a custom view, button or
      // not, keeps the size its owner gave it.
      double height = !items_[i]->customView() && dynamic_cast<Button*>(views_[i].get()) ? size.height : own.height;
      // A 21-high custom view in a 44-high bar lands at y = (44 − 21) / 2 = 11.5.
      views_[i]->setFrame({x, (size.height - height) / 2, own.width, height});
      x += own.width;
    }
  }
}

}  // namespace ui
