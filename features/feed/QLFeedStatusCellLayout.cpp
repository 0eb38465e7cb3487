/*
 * Computes, once per status and width, every band height of a status cell and the row height they
 * add up to. initWithStatus attaches the model and runs layout(). layout() fills the band fields,
 * sums them, and finally makes ahead of time the text layouts that the head, praise row and
 * comment count will draw. It writes fallback picture sizes into the model it lays out.
 * adoptStatus later moves those sizes onto the model the layout is swapped to.
 */
#include "features/feed/QLFeedStatusCellLayout.h"

#include <algorithm>

#include "features/feed/QLFeedText.h"
#include "features/feed/QLStatusCellCommentView.h"
#include "features/feed/QLStatusHeadView.h"
#include "features/feed/QLStatusHotView.h"
#include "gfx/TextLayout.h"
#include "ui/Screen.h"

namespace {

// Makes the text layouts of the head, praise row and comment count that the cell showing
// `layout` draws (the text and comment rows are made where they are measured).
void layOutTextsAhead(const QLFeedStatusCellLayout& layout) {
  // Relies on feedStatus being set, which initWithStatus does before calling layout().
  const QLFeedStatusModel& s = *layout.feedStatus();
  QLStatusHeadView::layOutTextsAhead(s.authorUserName(), s.className(), s.addTime());
  QLStatusHotView::layOutTextsAhead(s.prizeNum());
  QLStatusCellCommentView::layOutTextsAhead(s.comments(), s.commentNum(), layout.width());
}

}  // namespace

std::shared_ptr<QLFeedStatusCellLayout> QLFeedStatusCellLayout::initWithStatus(
    const std::shared_ptr<QLFeedStatusModel>& status, bool forDetailPage, double width) {
  if (!status) return nullptr;
  auto layout = std::make_shared<QLFeedStatusCellLayout>(forDetailPage, width);
  layout->feedStatus_ = status;
  layout->layout();
  return layout;
}

std::shared_ptr<QLFeedStatusCellLayout> QLFeedStatusCellLayout::initWithStatus(
    const std::shared_ptr<QLFeedStatusModel>& status, bool forDetailPage) {
  return initWithStatus(status, forDetailPage, ui::Screen::main().bounds().width());
}

void QLFeedStatusCellLayout::adoptStatus(const std::shared_ptr<QLFeedStatusModel>& status) {
  // A null status, or the one already held, changes nothing. Otherwise the new model takes the
  // sizes this layout used, so it agrees with picSize.
  if (!status || status == feedStatus_) return;
  status->setPicWidth(feedStatus_->picWidth());
  status->setPicHeight(feedStatus_->picHeight());
  feedStatus_ = status;
}

void QLFeedStatusCellLayout::layout() {
  QLFeedStatusModel& status = *feedStatus_;
  const double w = width_;
  topMargin_ = 0;
  headViewHeight_ = 57;
  // A picture without a size is taken as a square of the screen's width.
  if (status.picWidth() <= 0) status.setPicWidth(w);
  if (status.picHeight() <= 0) status.setPicHeight(w);
  // Example at width 375: 750×500 gives 500 × 375 / 750 = 250. 300×900 gives 1125, which the next
  // lines cap at 375.
  const double shownHeight = status.picHeight() * w / status.picWidth();
  // Without a thumbnail the picture band is 0×0, yet the fallback sizes above have still been
  // written into the model.
  const bool hasPicture = !status.thumbnailPic().empty();
  picSize_ = hasPicture ? gfx::Size{w, std::min(shownHeight, w)} : gfx::Size{0, 0};
  textHeight_ = QLFeedText::statusTextHeight(status.content(), w - 2 * kTextInset);
  // The 12-point gap appears only between a picture and text. A status with only one of them has
  // none.
  picAndTextMargin_ = hasPicture && !status.content().empty() ? 12 : 0;
  // Any nonzero count, negative ones included, gives the praise row its 24 points.
  const bool praised = status.prizeNum() != 0;
  hotViewTopMargin_ = praised ? 10 : 0;
  hotViewHeight_ = praised ? 14 : 0;
  operationViewTopHeight_ = 9;
  operationViewHeight_ = 27;
  commentHeights_.clear();
  if (!status.comments().empty()) {
    commentListTopHeight_ = 12;
    for (const auto& comment : status.comments()) commentHeights_.push_back(commentHeight(*comment));
    commentListHeight_ = listHeight(commentHeights_);
    hasSeperationLine_ = false;
  } else {
    commentListTopHeight_ = 0;
    commentListHeight_ = 0;
    hasSeperationLine_ = true;
    // With no comment list, the button band grows from 27 to 39 and ends in the separator. An
    // empty status therefore totals 57 + 9 + 39 + 12 = 117.
    operationViewHeight_ += 12;
  }
  bottomMargin_ = 12;
  height_ = topMargin_ + headViewHeight_ + picSize_.height + picAndTextMargin_ + textHeight_ +
            hotViewTopMargin_ + hotViewHeight_ + operationViewTopHeight_ + operationViewHeight_ +
            commentListTopHeight_ + commentListHeight_ + bottomMargin_;
  // Runs last, after every height is known, so the texts are laid out on whatever thread made the
  // layout.
  layOutTextsAhead(*this);
}

double QLFeedStatusCellLayout::commentHeight(const QLCommentModel& comment) const {
  // Rows are measured at the text width, 345 for a width of 375. Only the feed passes a height
  // cap. In the tests, a long comment measures 59 in the feed and 79 on the detail page.
  return QLFeedText::commentHeight(comment, width_ - 2 * kTextInset,
                                   isDetail_ ? gfx::kUnlimited : QLFeedText::kFeedCommentMaxHeight, isDetail_ ? 0 : 3);
}

double QLFeedStatusCellLayout::commentListHeightWithCommentList(
    const QLFeedStatusModel::Comments& comments) const {
  // Measures a fresh list without touching commentHeights_, so the layout itself stays unchanged.
  std::vector<double> heights;
  for (const auto& comment : comments) heights.push_back(commentHeight(*comment));
  return listHeight(heights);
}

double QLFeedStatusCellLayout::listHeight(const std::vector<double>& commentHeights) {
  // The count line on top, 7 above each row, 12 below the last.
  double total = 22;
  // Example: two rows of 20 give 22 + 27 + 27 + 12 = 88.
  for (double h : commentHeights) total += 7 + h;
  return total + 12;
}
