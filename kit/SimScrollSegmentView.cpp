/*
 * Builds a scrolling row of title buttons, one itemWidth apart, and keeps one of them selected.
 * reloadData rebuilds the buttons and the optional underline, then picks the start index.
 * updateCurrentIndex moves the selection and reports it, and showCurrentIndex marks the button and
 * slides the strip and the underline to it. Buttons are found again by tag (index plus kTagBase);
 * btnAtIndex returns the first subview carrying that tag.
 */
#include "kit/SimScrollSegmentView.h"

#include <algorithm>

#include "core/util/View+SimCategory.h"
#include "ui/Button.h"
#include "ui/ViewAnimation.h"

SimScrollSegmentView::SimScrollSegmentView(const gfx::Rect& frame) : ui::ScrollView(frame) {
  setShowsHorizontalScrollIndicator(false);
  setShowsVerticalScrollIndicator(false);
}

void SimScrollSegmentView::willMoveToWindow(ui::Window* window) {
  ui::ScrollView::willMoveToWindow(window);
  // This runs only on the first entry into a window: after any reload currentIndex_ holds an
  // index, so later moves keep the buttons.
  if (window && currentIndex_ == kNotFound) reloadData();
}

void SimScrollSegmentView::reloadData() {
  while (!subviews().empty()) subviews().back()->removeFromSuperview();
  belowStrokeView_.reset();
  double h = height(*this);
  // Buttons and animations hold the strip weakly, so they do not keep it alive.
  std::weak_ptr<SimScrollSegmentView> weakSelf = sharedAs<SimScrollSegmentView>();
  for (std::size_t i = 0; i < segmentTitles_.size(); ++i) {
    auto button = ui::Button::make(ui::ButtonType::Custom, {static_cast<double>(i) * itemWidth_, 0, itemWidth_, h});
    button->setTag(static_cast<int>(i) + kTagBase);
    button->addTarget(
        [weakSelf](ui::Control& sender, const ui::Event*) {
          if (auto self = weakSelf.lock()) self->clickOnItem(sender);
        },
        ui::ControlEventTouchUpInside);
    button->setTitle(segmentTitles_[i]);
    if (setupItemBlock_) setupItemBlock_(*button, static_cast<long>(i));
    addSubview(button);
    // The last button's right edge, count × itemWidth, is the content width.
    if (i + 1 == segmentTitles_.size()) setContentSize({right(*button), h});
  }
  if (belowStrokeColor_) {
    belowStrokeView_ = std::make_shared<ui::View>(gfx::Rect{0, h - kStrokeHeight, itemWidth_, kStrokeHeight});
    belowStrokeView_->setBackgroundColor(*belowStrokeColor_);
    if (setupBelowStrokeBlock_) setupBelowStrokeBlock_(*belowStrokeView_);
    addSubview(belowStrokeView_);
  }
  long count = static_cast<long>(segmentTitles_.size());
  // For example, initIndex 2.7 with five titles selects 2, while 5 or more selects 0.
  long index = initIndex_ < static_cast<double>(count) ? static_cast<long>(initIndex_) : 0;
  if (index == currentIndex_) {
    // The buttons are new: mark the current one again and put strip and underline in place.
    showCurrentIndex(false);
  } else {
    updateCurrentIndex(index, false, false);
  }
}

std::shared_ptr<ui::Button> SimScrollSegmentView::btnAtIndex(long index) {
  if (index < 0 || index >= static_cast<long>(segmentTitles_.size())) return nullptr;
  for (const auto& subview : subviews())
    if (subview->tag() == index + kTagBase) return std::dynamic_pointer_cast<ui::Button>(subview);
  return nullptr;
}

void SimScrollSegmentView::updateCurrentIndex(long index, bool animated, bool notify) {
  if (index == currentIndex_) return;
  if (currentIndex_ != kNotFound)
    if (auto old = btnAtIndex(currentIndex_)) old->setSelected(false);
  currentIndex_ = index;
  // The block runs before the strip moves, and showCurrentIndex reads currentIndex_ again, so any
  // selection the block makes is the one shown.
  if (notify && didSelectIndexBlock_) didSelectIndexBlock_(index);
  showCurrentIndex(animated);
}

void SimScrollSegmentView::showCurrentIndex(bool animated) {
  auto button = btnAtIndex(currentIndex_);
  if (!button) return;
  button->setSelected(true);
  double viewWidth = width(*this);
  // Centres the button, clamped to the content. With width 100, five titles and a 320 view, index
  // 1 gives 150 − 160, held to 0, and index 3 gives 190, held to 500 − 320 = 180.
  double targetX = std::min(std::max(centerX(*button) - viewWidth / 2, 0.0),
                            std::max(contentSize().width - viewWidth, 0.0));
  double strokeX = static_cast<double>(currentIndex_) * itemWidth_;
  std::weak_ptr<SimScrollSegmentView> weakSelf = sharedAs<SimScrollSegmentView>();
  // A move without animation still goes through the animation call, with zero duration.
  ui::ViewAnimation::animate(fnd::Seconds(animated ? kScrollDuration : 0), fnd::Seconds(0), ui::ViewAnimationOptionCurveLinear,
                             [weakSelf, targetX, strokeX] {
                               auto self = weakSelf.lock();
                               if (!self) return;
                               self->setContentOffset({targetX, 0});
                               if (self->belowStrokeView_) setLeft(*self->belowStrokeView_, strokeX);
                             });
}

void SimScrollSegmentView::clickOnItem(ui::Control& button) {
  updateCurrentIndex(button.tag() - kTagBase, true, true);
}
