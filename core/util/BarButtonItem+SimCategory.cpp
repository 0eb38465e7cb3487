/*
 * Builds navigation bar items of several kinds: white text buttons, icon items, and back, close
 * and cancel items bound to a controller. Actions run on touch-up-inside through onTap.
 * Controller-bound actions hold the controller weakly, so an item never keeps its controller
 * alive, and a tap after the controller is gone does nothing. The icon path depends on the system
 * version: from version 7 a plain system item with only the first image, before that a custom
 * button built from all the names.
 */
#include "core/util/BarButtonItem+SimCategory.h"

#include <algorithm>

#include "core/util/Button+SimCategory.h"
#include "core/util/Image+Theme.h"
#include "core/util/View+SimCategory.h"
#include "core/util/ViewController+SimCategory.h"
#include "gfx/Font.h"
#include "kit/SimButton.h"
#include "kit/SimCommonData.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

namespace {

constexpr double kTitleFontSize = 16;
constexpr double kBackItemMaxWidth = 80;
constexpr double kBackItemHeight = 60;

void onTap(ui::Button& button, std::function<void()> action) {
  // An empty action adds no target, leaving the button inert.
  if (!action) return;
  button.addTarget([action = std::move(action)](ui::Control&, const ui::Event*) { action(); },
                   ui::ControlEventTouchUpInside);
}

std::function<void()> popBack(const std::shared_ptr<ui::ViewController>& target) {
  // Weak capture avoids a cycle from controller to bar item to button to action to controller.
  return [weak = std::weak_ptr<ui::ViewController>(target)] {
    if (auto controller = weak.lock()) doPopBack(*controller);
  };
}

std::function<void()> dismiss(const std::shared_ptr<ui::ViewController>& target) {
  return [weak = std::weak_ptr<ui::ViewController>(target)] {
    if (auto controller = weak.lock()) doDismissModel(*controller);
  };
}

}  // namespace

std::shared_ptr<ui::Button> itemBtnWithText(const std::string& text, std::function<void()> action) {
  auto button = ui::Button::make(ui::ButtonType::Custom);
  button->setTitle(text);
  button->setTitleColor(gfx::Color::whiteColor(), ui::ControlStateNormal);
  button->setTitleColor(gfx::Color::rgb(202, 202, 202), ui::ControlStateHighlighted);
  button->setTitleColor(gfx::Color::rgb(202, 202, 202), ui::ControlStateDisabled);
  button->titleLabel()->setFont(gfx::Font::systemFont(kTitleFontSize));
  button->sizeToFit();
  onTap(*button, std::move(action));
  return button;
}

std::shared_ptr<ui::BarButtonItem> itemWithText(const std::string& text, std::function<void()> action) {
  return std::make_shared<ui::BarButtonItem>(itemBtnWithText(text, std::move(action)));
}

std::shared_ptr<ui::BarButtonItem> itemWithTextOnWhiteBar(const std::string& text, std::function<void()> action) {
  auto button = itemBtnWithText(text, std::move(action));
  button->setTitleColor(gfx::Color::black(), ui::ControlStateNormal);
  return std::make_shared<ui::BarButtonItem>(button);
}

std::shared_ptr<ui::BarButtonItem> itemWithIcons(const std::vector<std::string>& names,
                                                 std::function<void()> action) {
  if (SimCommonData::systemFloatVersion() >= 7) {
    // Only the first name is used here, and an empty list gives an item with no image. An empty
    // action is tolerated at tap time rather than when the item is built.
    auto item = std::make_shared<ui::BarButtonItem>(
        names.empty() ? nullptr : simImageNamed(names.front()), ui::BarButtonItemStyle::Plain,
        [action = std::move(action)](ui::BarButtonItem&) { if (action) action(); });
    item->setTintColor(gfx::Color::whiteColor());
    return item;
  }
  auto button = btnWithImageNames<ui::Button>(names);
  // If no button can be made from the names, an empty custom button still gives a tappable item.
  if (!button) button = ui::Button::make(ui::ButtonType::Custom);
  // Keeps a minimum tap width, for example a 18-wide image button becomes 25 wide.
  setWidth(*button, std::max(width(*button), 25.0));
  onTap(*button, std::move(action));
  return std::make_shared<ui::BarButtonItem>(button);
}

std::shared_ptr<ui::BarButtonItem> backBarBtnItem(const std::shared_ptr<ui::ViewController>& target,
                                                  const std::string& text) {
  // Empty text falls back to the icon-only back item, with the same pop action.
  if (text.empty()) return itemWithIcons({kSimBackIcon, kSimBackIconPress}, popBack(target));
  auto button = std::make_shared<SimButton>();
  button->setTitle(text);
  button->setTitleColor(gfx::Color::whiteColor(), ui::ControlStateNormal);
  button->setTitleColor(gfx::Color::rgb(106, 196, 160), ui::ControlStateHighlighted);
  button->titleLabel()->setFont(gfx::Font::systemFont(kTitleFontSize));
  button->titleLabel()->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
  button->setImage(simImageNamed(kSimBackIcon), ui::ControlStateNormal);
  button->setImage(simImageNamed(kSimBackIconPress), ui::ControlStateHighlighted);
  onTap(*button, popBack(target));
  button->sizeToFit();
  // Adds 10 to the fitted width, capped at 80: a fitted 50 becomes 60, a fitted 95 becomes 80.
  // Together with tail truncation, this clips long titles.
  setWidth(*button, std::min(width(*button) + 10, kBackItemMaxWidth));
  setHeight(*button, kBackItemHeight);
  // The offset comes first, while the arrangement is still the button's own, so it adds
  // no insets.
  button->setOffset(5);
  button->setIconPostion(SimButtonIconLeft);
  return std::make_shared<ui::BarButtonItem>(button);
}

std::shared_ptr<ui::BarButtonItem> closeBarBtnItem(const std::shared_ptr<ui::ViewController>& target) {
  return itemWithIcons({kSimCloseIcon}, dismiss(target));
}

std::shared_ptr<ui::BarButtonItem> cancelBarBtnItem(const std::shared_ptr<ui::ViewController>& target) {
  return itemWithText(kSimCancelText, dismiss(target));
}

void setBtnEnabled(ui::BarButtonItem& item, bool enabled) {
  // Only a custom view that is a Control is changed; any other item is left as it is.
  if (auto control = std::dynamic_pointer_cast<ui::Control>(item.customView())) control->setEnabled(enabled);
}
