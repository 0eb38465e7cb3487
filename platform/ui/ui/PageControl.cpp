/*
 * Keeps the page count and the current page, clamping the current page into range whenever either
 * changes. Dots are laid out in a centred row and drawn, and a finished tap moves the current page
 * by one and sends ValueChanged.
 */
#include "ui/PageControl.h"

#include "gfx/Context.h"
#include "ui/Touch.h"

namespace ui {

PageControl::PageControl(const gfx::Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(std::size_t n) {
  pages_ = n;
  // For example, with the current page at 4 and a new count of 3, the current page becomes 2; with
  // a count of zero it becomes 0.
  if (current_ >= n) current_ = n > 0 ? n - 1 : 0;
  updateHidden();
  setNeedsDisplay();
}

void PageControl::setCurrentPage(std::size_t p) {
  // A page past the end becomes the last one; for example, 10 with 3 pages gives 2.
  current_ = pages_ > 0 ? std::min(p, pages_ - 1) : 0;
  setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool h) {
  hidesForSinglePage_ = h;
  updateHidden();
}

void PageControl::updateHidden() {
  // Acts only while the flag is set; otherwise the hidden state is left as it stands.
  if (hidesForSinglePage_) setHidden(pages_ <= 1);
}

gfx::Size PageControl::sizeForNumberOfPages(std::size_t n) {
  double count = static_cast<double>(n);
  // For example, 3 dots give 3 × 7 + 2 × 9 = 39 points. Zero pages are 0 wide, avoiding a negative
  // gap.
  return {n == 0 ? 0 : count * kDotSize + (count - 1) * kDotSpacing, kHeight};
}

gfx::Rect PageControl::dotRect(std::size_t i) const {
  gfx::Rect b = bounds();
  double width = sizeForNumberOfPages(pages_).width;
  // For example, with bounds 100 wide and 3 pages the row starts at (100 − 39) / 2 = 30.5 and dot
  // 1 at 30.5 + 16 = 46.5. Vertically, in a 37-high bounds, the dot starts at (37 − 7) / 2 = 15.
  double x = b.x() + (b.width() - width) / 2 + static_cast<double>(i) * (kDotSize + kDotSpacing);
  return {x, b.y() + (b.height() - kDotSize) / 2, kDotSize, kDotSize};
}

void PageControl::draw(gfx::Context& context, const gfx::Rect& /*rect*/) {
  for (std::size_t i = 0; i < pages_; ++i) {
    context.setFillColor(i == current_ ? currentColor_ : dotColor_);
    context.fillEllipse(dotRect(i));
  }
}

void PageControl::endTracking(const Touch* touch, const Event* event) {
  // Acts only on a touch that ended inside the control.
  if (!touch || !isTouchInside() || pages_ == 0) return;
  double x = touch->locationInView(this).x;
  std::size_t before = current_;
  // Comparing with the bounds' centre is the same as comparing with the dots' centre, since the
  // row is centred. A tap on the first page's left side, or on the last page's right side, changes
  // nothing.
  if (x < bounds().midX() && current_ > 0) --current_;
  else if (x >= bounds().midX() && current_ + 1 < pages_) ++current_;
  // With no change there is no redraw and no event.
  if (current_ == before) return;
  setNeedsDisplay();
  sendActionsForControlEvents(ControlEventValueChanged, event);
}

}  // namespace ui
