/*
 * Keeps the bar items of a navigation item. The single-item setters wrap their argument in a
 * one-element list, or in an empty list for null, and pass it to the list setters. Each setter
 * then calls changed() so the bar listening through the change handler can redraw.
 */
#include "ui/NavigationItem.h"

#include "ui/BarButtonItem.h"

namespace ui {

// The first of the list, or null when the list is empty.
std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const {
  return left_.empty() ? nullptr : left_.front();
}

// Replaces the whole left list; a null item clears it. The animated flag is ignored.
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool /*animated*/) {
  setLeftBarButtonItems(item ? std::vector{std::move(item)} : std::vector<std::shared_ptr<BarButtonItem>>{});
}

std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const {
  return right_.empty() ? nullptr : right_.front();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool /*animated*/) {
  setRightBarButtonItems(item ? std::vector{std::move(item)} : std::vector<std::shared_ptr<BarButtonItem>>{});
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
  left_ = std::move(items);
  changed();
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
  right_ = std::move(items);
  changed();
}

// The animated flag is ignored; the change handler still runs.
void NavigationItem::setHidesBackButton(bool h, bool /*animated*/) {
  hidesBackButton_ = h;
  changed();
}

}  // namespace ui
