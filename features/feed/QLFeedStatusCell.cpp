/*
 * Builds a status card from a QLFeedStatusCellLayout that has already been computed, and fills it.
 * makeSubviews creates the views once, behind the madeSubviews_ flag, and every entry point and
 * accessor calls it first. setLayout places each band below the previous band's frame, fills the
 * bands from the layout's status, and only then stores the layout in the observed property, so
 * observers find a cell already laid out. Taps from the bands reach the delegate through
 * tellDelegate. A praise-button tap also redraws the button when the delegate has changed the
 * status's like state.
 */
#include "features/feed/QLFeedStatusCell.h"

#include "core/util/String+QLURL.h"
#include "core/util/View+QLTap.h"
#include "features/feed/QLFeedText.h"
#include "features/feed/QLPhotoContainerView.h"
#include "features/feed/QLStatusCellCommentView.h"
#include "features/feed/QLStatusCellOperationView.h"
#include "features/feed/QLStatusHeadView.h"
#include "features/feed/QLStatusHotView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

// Builds no subviews: the first accessor, setLayout or tap path does that through makeSubviews.
QLFeedStatusCell::QLFeedStatusCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : SimCommonCell(style, std::move(reuseIdentifier)) {}

// Subviews need their superview owned, which a constructor is not yet.
void QLFeedStatusCell::makeSubviews() {
  // The flag is set before any view is built, so a call that re-enters during building returns at
  // once, and every later call costs one check.
  if (madeSubviews_) return;
  madeSubviews_ = true;
  // Both backgrounds are clear so the table's colour shows in the bottom margin, which the white
  // container leaves uncovered.
  setBackgroundColor(gfx::Color::clear());
  contentView()->setBackgroundColor(gfx::Color::clear());

  containerView_ = std::make_shared<ui::View>();
  containerView_->setClipsToBounds(true);
  containerView_->setBackgroundColor(gfx::Color::whiteColor());
  statusHeadView_ = std::make_shared<QLStatusHeadView>();
  photoContainerView_ = std::make_shared<QLPhotoContainerView>();
  photoContainerView_->setClipsToBounds(true);
  contentLabel_ = std::make_shared<ui::Label>();
  contentLabel_->setTextColor(gfx::Color::rgb(51, 51, 51));
  contentLabel_->setFont(gfx::Font::systemFont(QLFeedText::kFontSize));
  contentLabel_->setNumberOfLines(0);
  hotView_ = std::make_shared<QLStatusHotView>();
  operationView_ = std::make_shared<QLStatusCellOperationView>();
  commentView_ = std::make_shared<QLStatusCellCommentView>();
  commentView_->setBackgroundColor(gfx::Color::rgb(250, 250, 250));
  // Only the height is fixed here. setUpViewLayout gives the line its width and position, and adds
  // it to the container only for layouts that ask for a separator.
  lineView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, 0, 0.5});
  lineView_->setBackgroundColor(gfx::Color::rgb(218, 218, 218));
  // The six bands are added once and in this order. The separator line is not among them, because
  // whether it shows depends on each layout.
  for (const std::shared_ptr<ui::View>& band :
       std::initializer_list<std::shared_ptr<ui::View>>{statusHeadView_, photoContainerView_, contentLabel_,
                                                        hotView_, operationView_, commentView_}) {
    containerView_->addSubview(band);
  }
  contentView()->addSubview(containerView_);

  // The bands are the cell's own: their blocks never outlive it.
  ql_addTapAction(*photoContainerView_, [this](ui::GestureRecognizer&) {
    tellDelegate([](auto& d, auto& s) { d.didClickBrowsePhoto(s); });
  }, photoContainerView_);
  hotView_->setDidClickPraiseViewBlock([this] { tellDelegate([](auto& d, auto& s) { d.didClickPraiseView(s); }); });
  // The praise button goes through didClickPraiseButton rather than straight to tellDelegate,
  // because the cell must compare the like state before and after the delegate runs.
  operationView_->setDidClickPraiseButtonBlock([this] { didClickPraiseButton(); });
  operationView_->setDidClickCommentButtonBlock(
      [this] { tellDelegate([](auto& d, auto& s) { d.didClickCommentButton(s); }); });
  commentView_->setDidClickCommentViewBlock(
      [this] { tellDelegate([](auto& d, auto& s) { d.didClickCommentView(s); }); });
}

std::shared_ptr<ui::ImageView> QLFeedStatusCell::photoImageView() {
  makeSubviews();
  return photoContainerView_->imageView();
}

template <class Call>
void QLFeedStatusCell::tellDelegate(Call call) {
  // A tap before the first setLayout, or after the weakly held delegate has gone, reaches nobody.
  // The status passed is the layout's own shared model, so whatever the delegate changes is what
  // the cell reads next.
  makeSubviews();
  auto d = delegate();
  if (!d || !layout()) return;
  auto status = layout()->feedStatus();
  call(*d, status);
}

void QLFeedStatusCell::didClickPraiseButton() {
  makeSubviews();
  // Without a layout there is no status to compare, and the delegate is not told.
  if (!layout()) return;
  auto status = layout()->feedStatus();
  // Example: a status that is not liked and a delegate that flips it leads to setPraise(true,
  // true). A delegate that leaves it unchanged leads to no call, and the button stays as it was.
  const bool liked = status->isLike();
  tellDelegate([](auto& d, auto& s) { d.didClickPraiseButton(s); });
  // The rest of the row follows when its new layout is in.
  if (status->isLike() != liked) operationView_->setPraise(status->isLike(), true);
}

void QLFeedStatusCell::setLayout(const std::shared_ptr<QLFeedStatusCellLayout>& layout) {
  // A null layout returns here, leaving the previous frames, data and stored layout untouched.
  makeSubviews();
  if (!layout) return;
  setUpViewLayout(*layout);
  setUpViewData(*layout);
  // Stored last, so anything observing layoutProperty sees a cell whose frames and texts already
  // match the new layout.
  layout_.setValue(layout);
}

// Each band starts at the previous band's maxY plus the layout's gap, so these lines must keep
// their order. Traced for a status with a 250-high picture, two text lines and two comments: head
// 0–57, picture 57–307, text 319–359, praise row 369–383, buttons 392–419, comments 431–519.
void QLFeedStatusCell::setUpViewLayout(const QLFeedStatusCellLayout& l) {
  makeSubviews();
  const double w = l.width();
  // The container ends bottomMargin above the cell's bottom. For example, 531 − 12 = 519, leaving
  // 12 points of table colour below the card.
  containerView_->setFrame({0, 0, w, l.height() - l.bottomMargin()});
  statusHeadView_->setFrame({0, l.topMargin(), w, l.headViewHeight()});
  // Without a picture, picSize is 0×0, so this band collapses to zero size at the head's bottom
  // and the text starts there.
  photoContainerView_->setFrame({0, statusHeadView_->frame().maxY(), l.picSize().width, l.picHeight()});
  contentLabel_->setFrame({QLFeedStatusCellLayout::kTextInset,
                           photoContainerView_->frame().maxY() + l.picAndTextMargin(),
                           w - 2 * QLFeedStatusCellLayout::kTextInset, l.textHeight()});
  // A hidden row still gets its frame, so the bands below can read its maxY. Its margin and height
  // are both 0, so it adds nothing.
  hotView_->setHidden(l.hotViewHeight() == 0);
  hotView_->setFrame({0, contentLabel_->frame().maxY() + l.hotViewTopMargin(), w, l.hotViewHeight()});
  operationView_->setFrame({0, hotView_->frame().maxY() + l.operationViewTopHeight(), w, l.operationViewHeight()});
  commentView_->setFrame({0, operationView_->frame().maxY() + l.commentListTopHeight(), w, l.commentListHeight()});
  if (l.hasSeperationLine()) {
    // The line covers the last half point of the button band. Example: buttons at 86 with height
    // 39 put the line at 124.5.
    lineView_->setFrame({0, operationView_->frame().maxY() - 0.5, w, 0.5});
    containerView_->addSubview(lineView_);
  } else {
    // A reused cell that last showed a separator drops it here once its status has comments.
    lineView_->removeFromSuperview();
  }
}

void QLFeedStatusCell::setUpViewData(const QLFeedStatusCellLayout& l) {
  makeSubviews();
  const QLFeedStatusModel& s = *l.feedStatus();
  contentLabel_->setNumberOfLines(0);
  statusHeadView_->setUpWithAuthorHeadURL(s.authorHeadPhoto(), s.authorUserName(), s.className(), s.addTime());
  // The thumbnail is passed only when ql_toURL yields a value for it. Otherwise an empty string
  // replaces whatever picture the reused cell held.
  photoContainerView_->setThumbnailPicURL(ql_toURL(s.thumbnailPic()) ? s.thumbnailPic() : std::string());
  contentLabel_->setText(s.content());
  hotView_->setPraiseNum(s.prizeNum());
  // Not animated, unlike the tap path, so showing or reusing a cell never plays the praise effect.
  operationView_->setPraise(s.isLike(), false);
  // The row heights measured by the layout are handed over, so each comment label gets the height
  // used in the cell's row height.
  commentView_->setUpWithCommentItemsArray(s.comments(), s.commentNum(), l.isDetail(),
                                           l.commentHeights());
}
