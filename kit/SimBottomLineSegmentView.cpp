/*
 * Builds the strip's buttons, underline and hairline in a single layoutItems pass. It keeps the
 * title colours and the underline position in step with selectedSegmentIndex_. Buttons are found
 * again by tag (index plus kTagBase). Taps reach the view through a weak pointer, so the buttons
 * do not keep it alive. A tap goes through setSelectedSegmentIndex, which sends value-changed only
 * on a real change.
 */
#include "kit/SimBottomLineSegmentView.h"

#include "core/util/View+SimCategory.h"
#include "gfx/Font.h"
#include "kit/SimLineView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ViewAnimation.h"

SimBottomLineSegmentView::SimBottomLineSegmentView(std::vector<std::string> items) : items_(std::move(items)) {
  setBackgroundColor(gfx::Color::whiteColor());
}

std::shared_ptr<SimBottomLineSegmentView> SimBottomLineSegmentView::initWithItems(std::vector<std::string> items) {
  return std::make_shared<SimBottomLineSegmentView>(std::move(items));
}

void SimBottomLineSegmentView::willMoveToWindow(ui::Window* window) {
  ui::Control::willMoveToWindow(window);
  // bottomLine_ marks that layout has run, so re-entering a window does not rebuild. With no items
  // it is never set, so layout is tried again on each entry.
  if (window && !bottomLine_) layoutItems();
}

void SimBottomLineSegmentView::layoutItems() {
  // With no items, nothing is cleared or built. Otherwise every subview is removed first,
  // including the old underline and hairline, so repeated calls do not stack copies.
  if (items_.empty()) return;
  while (!subviews().empty()) subviews().back()->removeFromSuperview();
  // Widths are equal shares: 300 pt over 3 items gives buttons 100 wide at x 0, 100 and 200.
  // btnWidth_ keeps this value for placing the underline.
  double w = width(*this) / static_cast<double>(items_.size());
  double h = height(*this);
  btnWidth_ = w;
  std::weak_ptr<SimBottomLineSegmentView> weakSelf = sharedAs<SimBottomLineSegmentView>();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    auto button = ui::Button::make(ui::ButtonType::Custom, {static_cast<double>(i) * w, 0, w, h});
    // clickOnbtn and updateSelectStatus both recover the index by subtracting kTagBase.
    button->setTag(static_cast<int>(i) + kTagBase);
    button->setTitle(items_[i]);
    button->titleLabel()->setFont(gfx::Font::systemFont(14));
    button->addTarget(
        [weakSelf](ui::Control& sender, const ui::Event*) {
          if (auto self = weakSelf.lock()) self->clickOnbtn(sender);
        },
        ui::ControlEventTouchUpInside);
    // The block receives only the index and runs before the button is added to this view.
    if (setupItemAtIndexBlock_) setupItemAtIndexBlock_(static_cast<long>(i));
    addSubview(button);
  }
  // The underline is one button wide and sits on the strip's bottom edge. It starts at x 0; the
  // update below moves it under the selected button.
  bottomLine_ = std::make_shared<ui::View>(gfx::Rect{0, h - kLineHeight, w, kLineHeight});
  bottomLine_->setBackgroundColor(selectedColor_);
  addSubview(bottomLine_);
  auto hairline = SimLineView::initWithWidth(width(*this));
  setBottom(*hairline, h);
  addSubview(hairline);
  updateSelectStatus();
}

void SimBottomLineSegmentView::updateSelectStatus() {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    auto button = std::dynamic_pointer_cast<ui::Button>(viewWithTag(static_cast<int>(i) + kTagBase));
    if (button)
      button->setTitleColor(static_cast<long>(i) == selectedSegmentIndex_ ? selectedColor_ : normalColor_);
  }
  // Before the first layout there is no underline, so only the colours change.
  if (!bottomLine_) return;
  double x = static_cast<double>(selectedSegmentIndex_) * btnWidth_;
  auto line = bottomLine_;
  // For example, index 2 at a button width of 100 slides the line to x 200 over 0.1 s. The lambda
  // holds its own copy of the pointer.
  ui::ViewAnimation::animate(fnd::Seconds(kSlideDuration), [line, x] { setLeft(*line, x); });
}

void SimBottomLineSegmentView::clickOnbtn(ui::Control& button) {
  // Tag 12 maps back to index 2.
  setSelectedSegmentIndex(button.tag() - kTagBase);
}

void SimBottomLineSegmentView::setSelectedSegmentIndex(long index) {
  // Returning here keeps a repeated selection from sending value-changed.
  if (index == selectedSegmentIndex_) return;
  selectedSegmentIndex_ = index;
  updateSelectStatus();
  sendActionsForControlEvents(ui::ControlEventValueChanged);
}
