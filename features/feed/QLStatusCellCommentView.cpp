/*
 * Builds the comment area: a count label, two hairlines, and one attributed label per comment,
 * with the fixed subviews made lazily by makeSubviews. setUpWithCommentItemsArray hides and
 * empties the area when there are no comments. Otherwise it stores the detail flag and heights,
 * syncs the label pool to the comments, and sets the count text. layoutSubviews then stacks the
 * labels under the count line using the given heights. When the view first joins a superview, it
 * gets a tap recognizer that runs the click block; the recognizer's delegate refuses touches that
 * land on a name link.
 */
#include "features/feed/QLStatusCellCommentView.h"

#include <algorithm>

#include "attributedlabel/AttributedLabel.h"
#include "core/util/String+SimCategory.h"
#include "features/feed/QLFeedText.h"
#include "ui/GestureRecognizer.h"
#include "ui/Label.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Touch.h"

namespace {
const gfx::Color kCommentLine = gfx::Color::rgb(218, 218, 218);
constexpr double kRowGap = 7;
const ui::Label::Look kCountLook{gfx::Font::systemFont(13), gfx::Color::rgb(144, 150, 158)};

gfx::Rect countFrame(double width) { return {15, 9, width - 22, 14}; }

// Never fewer than are shown.
std::string countText(const std::vector<std::shared_ptr<QLCommentModel>>& comments, std::int64_t commentNum) {
  // With commentNum 0 and two comments this gives "共2条评论"; with commentNum 5 and two comments it
  // gives "共5条评论".
  const std::int64_t count = std::max<std::int64_t>(commentNum, static_cast<std::int64_t>(comments.size()));
  return "共" + std::to_string(count) + "条评论";
}
}  // namespace

// Keeps touches on a name away from the area's tap, so a name never opens the comments.
class QLStatusCellCommentView::LinkTouchFilter : public ui::GestureRecognizerDelegate {
 public:
  // Holds a reference, not ownership; the view owns the filter through linkTouchFilter_.
  explicit LinkTouchFilter(QLStatusCellCommentView& view) : view_(view) {}
  bool shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override {
    return !view_.touchIsOnLink(touch);
  }

 private:
  QLStatusCellCommentView& view_;
};

QLStatusCellCommentView::QLStatusCellCommentView(const gfx::Rect& frame) : ui::View(frame) {}

// Subviews need their superview owned, which a constructor is not yet.
void QLStatusCellCommentView::makeSubviews() {
  // The flag lets the accessors, setup and layout all call this freely.
  if (madeSubviews_) return;
  madeSubviews_ = true;
  commentCountLabel_ = std::make_shared<ui::Label>(countFrame(bounds().width()));
  commentCountLabel_->setLook(kCountLook);
  addSubview(commentCountLabel_);
  // Both lines start with the same full-width hairline; layoutSubviews places them at the top and
  // bottom.
  for (auto* line : {&topLine_, &bottomLine_}) {
    *line = std::make_shared<ui::View>(gfx::Rect{0, 0, bounds().width(), 0.5});
    (*line)->setBackgroundColor(kCommentLine);
    addSubview(*line);
  }
}

void QLStatusCellCommentView::didMoveToSuperview() {
  makeSubviews();
  // Recognizers need the view's owner, which a constructor does not have yet.
  if (linkTouchFilter_) return;
  // The filter and the recognizer are this view's own and go with it.
  linkTouchFilter_ = std::make_shared<LinkTouchFilter>(*this);
  // The linkTouchFilter_ check above makes this run once, so moving the view to a new superview
  // doesn't stack recognizers.
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget([this](ui::GestureRecognizer&) {
    if (didClickCommentViewBlock_) didClickCommentViewBlock_();
  });
  tap->setDelegate(linkTouchFilter_);
  addGestureRecognizer(tap);
}

std::string QLStatusCellCommentView::generateURLWithUserName(const std::string& name) {
  // The name is percent-encoded so that spaces or '?' in it don't break the URL.
  return "Quillor://user?commentview?userid=" + encodeURLWithEncoding(name);
}

void QLStatusCellCommentView::setUpWithCommentItemsArray(
    const std::vector<std::shared_ptr<QLCommentModel>>& comments, std::int64_t commentNum,
    bool isDetail, const std::vector<double>& heights) {
  makeSubviews();
  // With no comments the view collapses to a zero frame and hides, and the label pool empties;
  // isDetail_ and the heights keep their old values.
  if (comments.empty()) {
    setFrame({});
    setHidden(true);
    setCommentItems({});
  } else {
    setHidden(false);
    // Set before setCommentItems, which reads it to choose each label's line count.
    isDetail_ = isDetail;
    commentHeights_ = heights;
    setCommentItems(comments);
    commentCountLabel_->setText(countText(comments, commentNum));
  }
  // The layout runs at once so the frames match the new heights before the caller measures
  // anything.
  setNeedsLayout();
  layoutIfNeeded();
}

void QLStatusCellCommentView::setCommentItems(const std::vector<std::shared_ptr<QLCommentModel>>& comments) {
  makeSubviews();
  commentItems_ = comments;
  // The pool grows and shrinks to the comment count; existing labels are reused, and only new ones
  // get the styling.
  while (commentLabelArray_.size() < comments.size()) {
    auto label = std::make_shared<attributedlabel::AttributedLabel>();
    label->setFont(gfx::Font::systemFont(QLFeedText::kFontSize));
    label->setTextColor(gfx::Color::rgb(51, 51, 51));
    label->setVerticalAlignment(attributedlabel::VerticalAlignment::Top);
    gfx::TextAttributes link;
    link.font = gfx::Font::boldSystemFont(QLFeedText::kFontSize);
    label->setLinkAttributes(link);
    label->setInactiveLinkAttributes(link);
    label->setActiveLinkAttributes(link);
    addSubview(label);
    commentLabelArray_.push_back(label);
  }
  while (commentLabelArray_.size() > comments.size()) {
    commentLabelArray_.back()->removeFromSuperview();
    commentLabelArray_.pop_back();
  }
  for (std::size_t i = 0; i < comments.size(); ++i) {
    auto& label = commentLabelArray_[i];
    // Zero lines means no limit in detail; the feed caps each comment at three.
    label->setNumberOfLines(isDetail_ ? 0 : 3);
    QLFeedText::CommentRow row = QLFeedText::commentRow(*comments[i]);
    label->setAttributedText(row.text);
    for (std::size_t n = 0; n < row.names.size(); ++n) {
      // An empty name gets no link; each link covers the range with the same index.
      if (!row.names[n].empty()) label->addLinkToURL(generateURLWithUserName(row.names[n]), row.nameRanges[n]);
    }
  }
}

void QLStatusCellCommentView::layOutTextsAhead(const std::vector<std::shared_ptr<QLCommentModel>>& comments,
                                               std::int64_t commentNum, double width) {
  // Nothing is laid out for an empty list, since the area is hidden then.
  if (!comments.empty()) ui::Label::layoutFor(countText(comments, commentNum), kCountLook, countFrame(width).size);
}

bool QLStatusCellCommentView::touchIsOnLink(const ui::Touch& touch) const {
  return std::any_of(commentLabelArray_.begin(), commentLabelArray_.end(), [&](const auto& label) {
    // Each label converts the touch to its own coordinates; a link under any label counts.
    return label->linkAtPoint(touch.locationInView(label.get())).has_value();
  });
}

void QLStatusCellCommentView::layoutSubviews() {
  makeSubviews();
  const double width = bounds().width();
  commentCountLabel_->setFrame(countFrame(width));
  double y = commentCountLabel_->frame().maxY();
  for (std::size_t i = 0; i < commentLabelArray_.size(); ++i) {
    // A missing height gives 0, so labels beyond the given heights collapse. For example, the
    // count line ends at 9 + 14 = 23, so the first label starts at 30.
    const double height = i < commentHeights_.size() ? commentHeights_[i] : 0;
    commentLabelArray_[i]->setFrame({15, y + kRowGap, width - 30, height});
    y = commentLabelArray_[i]->frame().maxY();
  }
  topLine_->setFrame({0, 0, width, 0.5});
  // The bottom hairline fills the last half point of the bounds.
  bottomLine_->setFrame({0, bounds().height() - 0.5, width, 0.5});
}
