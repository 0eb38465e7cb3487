/*
 * Shows a praise count in a lazily made QLStatusIconLabel and forwards taps on it to an optional
 * callback. makeSubviews runs once, from setPraiseNum, layoutSubviews, didClickPraiseView or the
 * accessor. setPraiseNum sets the icon and text, then lays out immediately.
 */
#include "features/feed/QLStatusHotView.h"

#include "core/util/SimImageCache.h"
#include "core/util/View+QLTap.h"
#include "features/feed/QLStatusIconLabel.h"

namespace {
// For 12 this gives "12" plus the suffix. The same helper feeds layOutTextsAhead, so both paths
// lay out one text.
std::string praiseText(std::int64_t number) { return std::to_string(number) + "次赞"; }
}  // namespace

QLStatusHotView::QLStatusHotView(const gfx::Rect& frame) : ui::View(frame) {}

// Subviews need their superview owned, which a constructor is not yet.
void QLStatusHotView::makeSubviews() {
  if (madeSubviews_) return;
  madeSubviews_ = true;
  // Takes the view's height at creation. layoutSubviews refreshes the height after any later size
  // change.
  praiseLabel_ = std::make_shared<QLStatusIconLabel>(gfx::Rect{15, 0, 100, bounds().height()});
  addSubview(praiseLabel_);
  // The label is this view's own: its recognizer never outlives the view.
  ql_addTapAction(*praiseLabel_, [this](ui::GestureRecognizer&) { didClickPraiseView(); },
                  praiseLabel_);
}

void QLStatusHotView::didClickPraiseView() {
  makeSubviews();
  // Without a callback set, a tap does nothing.
  if (didClickPraiseViewBlock_) didClickPraiseViewBlock_();
}

void QLStatusHotView::setPraiseNum(std::int64_t number) {
  makeSubviews();
  praiseLabel_->setUpWithIconImage(SimImageCache::imageNamed("icon_status_praise", true),
                                    praiseText(number));
  setNeedsLayout();
  layoutIfNeeded();
}

void QLStatusHotView::layOutTextsAhead(std::int64_t praiseNum) { QLStatusIconLabel::layOutTextAhead(praiseText(praiseNum)); }

void QLStatusHotView::layoutSubviews() {
  makeSubviews();
  const gfx::Rect label = praiseLabel_->frame();
  praiseLabel_->setFrame({label.x(), label.y(), label.width(), bounds().height()});
}
