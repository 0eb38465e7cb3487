/*
 * Builds and sizes the red count badge. The factories style a custom button that takes no touches
 * as a circle: the corner radius is half the frame height and the title is white bold 10-pt.
 * setIndex fits the width to the count's text. addToView pins the badge by its right and top edges
 * inside a parent.
 */
#include "kit/SimBadgeView.h"

#include <algorithm>
#include <limits>

#include "core/util/String+QLSize.h"
#include "core/util/View+SimCategory.h"
#include "gfx/Font.h"
#include "ui/Label.h"
#include "ui/Layer.h"

std::shared_ptr<SimBadgeView> SimBadgeView::make() { return make({0, 0, 14, 14}); }

std::shared_ptr<SimBadgeView> SimBadgeView::make(const gfx::Rect& frame) {
  auto badge = std::make_shared<SimBadgeView>(ui::ButtonType::Custom, frame);
  badge->setBackgroundColor(gfx::Color::red());
  badge->titleLabel()->setAdjustsFontSizeToFitWidth(true);
  badge->titleLabel()->setFont(gfx::Font::boldSystemFont(10));
  // The radius is taken once from the frame given here, so the badge keeps its round ends only
  // while its height stays unchanged.
  badge->layer()->setCornerRadius(frame.height() / 2);
  badge->setClipsToBounds(true);
  badge->setAdjustsImageWhenHighlighted(false);
  badge->setTitleColor(gfx::Color::whiteColor(), ui::ControlStateNormal);
  badge->setTitleColor(gfx::Color::whiteColor(), ui::ControlStateHighlighted);
  badge->setUserInteractionEnabled(false);
  return badge;
}

std::shared_ptr<SimBadgeView> SimBadgeView::pointItemWithSize(gfx::Size size) { return make({{0, 0}, size}); }

std::shared_ptr<SimBadgeView> SimBadgeView::pointItem() { return pointItemWithSize({8, 8}); }

void SimBadgeView::setIndex(std::ptrdiff_t index) {
  // Repeating the current count does nothing. Since index_ starts at 0, setIndex(0) on a fresh
  // badge keeps its dot size instead of collapsing it to width 0.
  if (index == index_) return;
  index_ = index;
  if (index == 0) {
    setTitle("", ui::ControlStateNormal);
    setWidth(*this, 0);
    return;
  }
  const std::string text = std::to_string(index);
  setTitle(text, ui::ControlStateNormal);
  // The width is the text's measured width plus half the height, never less than the height. At h
  // 14, text measuring 6 gives max(14, 13) = 14, a circle. Text measuring 18 gives 25, a pill.
  const double h = height(*this);
  const double textWidth =
      ql_bounceWithSize(text, {std::numeric_limits<double>::max(), h}, titleLabel()->font()).width;
  setWidth(*this, std::max(h, textWidth + h / 2));
}

void SimBadgeView::addToView(ui::View& view, double rightMargin, double topMargin) {
  // The position is worked out once from the parent's width at this moment.
  setRight(*this, width(view) - rightMargin);
  setTop(*this, topMargin);
  view.addSubview(sharedAs<ui::View>());
}

// The argument is dropped, so the highlighted title colour set in make never takes effect.
void SimBadgeView::setHighlighted(bool) { ui::Button::setHighlighted(false); }
