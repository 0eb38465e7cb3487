/*
 * Builds the action sheet's row cell. One lazily made button carries rounded backgrounds for each
 * state, and its touch-up-inside handler forwards to the cell's select block. setSheetItem
 * restores the plain normal background, then sets the title colour for the item's style. The
 * marked style also gets a tinted background with a blue border.
 */
#include "kit/QLActionSheetCell.h"

#include "core/util/Button+QLButton.h"
#include "gfx/Font.h"
#include "kit/Button+QLCustom.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

const gfx::Color kActionSheetDarkTitle = gfx::Color::rgb(51, 51, 51);
const gfx::Color kActionSheetBlue = gfx::Color::rgb(39, 184, 244);
const gfx::Color kActionSheetSystemRed = gfx::Color::rgb(255, 59, 48);
const gfx::Color kActionSheetPlainBorder = gfx::Color::rgb(222, 222, 222);
constexpr double kActionSheetButtonCorner = 5;

}  // namespace

std::shared_ptr<QLActionSheetCell> QLActionSheetCell::make(const std::string& reuseIdentifier) {
  auto cell = std::make_shared<QLActionSheetCell>(reuseIdentifier);
  cell->contentView()->addSubview(cell->itemButton());
  cell->contentView()->setBackgroundColor(gfx::Color::clear());
  // The handler holds the cell weakly, so the button's target does not keep its own cell alive.
  std::weak_ptr<QLActionSheetCell> weakCell = cell;
  cell->itemButton()->addTarget(
      weakCell,
      [weakCell](ui::Control&, const ui::Event*) {
        auto strong = weakCell.lock();
        if (strong && strong->didSelectBlock_) strong->didSelectBlock_();
      },
      ui::ControlEventTouchUpInside);
  return cell;
}

QLActionSheetCell::QLActionSheetCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  setBackgroundColor(gfx::Color::clear());
}

const std::shared_ptr<ui::Button>& QLActionSheetCell::itemButton() {
  // make calls this first, so every later call returns the same button.
  if (itemButton_) return itemButton_;
  // 30 points narrower than the screen and placed 15 in, the button has equal margins. Its
  // 45-point height leaves 9 of the 54-point row below it.
  double width = ui::Screen::main().bounds().size.width - 30;
  itemButton_ = whiteButtonWithSize({width, 45});
  // The normal, light-grey highlighted and white disabled backgrounds share the 5-point corner and
  // the 0.5-point grey border.
  applyPlainBackground();
  ::setBackgroundColor(*itemButton_, gfx::Color::rgb(242, 242, 242), kActionSheetButtonCorner, kActionSheetPlainBorder,
                     0.5, ui::ControlStateHighlighted);
  ::setBackgroundColor(*itemButton_, gfx::Color::whiteColor(), kActionSheetButtonCorner, kActionSheetPlainBorder, 0.5,
                     ui::ControlStateDisabled);
  itemButton_->setFrame({15, 0, width, 45});
  itemButton_->titleLabel()->setFont(gfx::Font::systemFont(17));
  itemButton_->setTitleColor(kActionSheetBlue, ui::ControlStateHighlighted);
  return itemButton_;
}

void QLActionSheetCell::applyPlainBackground() {
  ::setBackgroundColor(*itemButton_, gfx::Color::whiteColor(), kActionSheetButtonCorner, kActionSheetPlainBorder, 0.5,
                     ui::ControlStateNormal);
}

void QLActionSheetCell::setSheetItem(const QLActionSheetItem& item) {
  sheetItem_ = item;
  auto& button = itemButton();
  applyPlainBackground();
  switch (item.style) {
    case 0: button->setTitleColor(kActionSheetDarkTitle); break;
    case 1: button->setTitleColor(kActionSheetSystemRed); break;
    case 2: button->setTitleColor(kActionSheetBlue); break;
    case 3:
      button->setTitleColor(kActionSheetDarkTitle);
      ::setBackgroundColor(*button, gfx::Color::rgb(225, 245, 253), kActionSheetButtonCorner, kActionSheetBlue, 1,
                         ui::ControlStateNormal);
      break;
    // Unknown styles set no title colour, so the button keeps the colour from whatever item it
    // showed before.
    default: break;
  }
  button->setTitle(item.labelText);
}
