/*
 * Adds a selection look and a badge to SimButton. setSelected picks the selected or unselected
 * colour for the border, under-stroke and background, then passes the flag on. setBadge creates,
 * updates or removes a SimItemBadge placed 5 points in from the top-right corner.
 */
#include "kit/SimTabBarItem.h"

#include "kit/SimItemBadge.h"
#include "ui/Layer.h"

const std::shared_ptr<ui::View>& SimTabBarItem::belowStrokeView() {
  // Sized from the bounds at first use; later resizes do not move it.
  if (!belowStrokeView_) {
    const gfx::Rect b = bounds();
    belowStrokeView_ = std::make_shared<ui::View>(gfx::Rect{0, b.height() - 1, b.width(), 1});
    addSubview(belowStrokeView_);
  }
  return belowStrokeView_;
}

void SimTabBarItem::setSelected(bool selected) {
  const std::optional<gfx::Color> border = selected ? selectedBorderColor_ : borderColor_;
  layer()->setBorderWidth(border ? 1 : 0);
  if (border) layer()->setBorderColor(*border);
  // The stroke view is touched only when a colour is set, so without one it is never created.
  if (auto stroke = selected ? selectedBelowStrokeColor_ : belowStrokeColor_)
    belowStrokeView()->setBackgroundColor(*stroke);
  setBackgroundColor((selected ? selectedBgColor_ : bgColor_).value_or(gfx::Color::clear()));
  SimButton::setSelected(selected);
}

void SimTabBarItem::setBadge(const std::string& text) {
  if (text.empty()) {
    if (badgeView_) badgeView_->removeFromSuperview();
    badgeView_.reset();
    return;
  }
  if (!badgeView_) {
    badgeView_ = std::make_shared<SimItemBadge>();
    addSubview(badgeView_);
  }
  badgeView_->setBadgeValue(text);
  const gfx::Size size = badgeView_->frame().size;
  // The badge sizes itself from its value; only its origin is set here. A badge 18.49 wide in an
  // 80-wide item gets x 56.51.
  badgeView_->setFrame({bounds().width() - size.width - 5, 5, size.width, size.height});
}

std::string SimTabBarItem::badge() const { return badgeView_ ? badgeView_->badgeValue() : std::string(); }
