/*
 * Builds a comment row whose subviews are created on first access. Each getter positions its view
 * from earlier ones: the name to the right of the avatar, the time at the name's top, the content
 * below the name. The static measuring functions use the same width, font and line spacing as the
 * content label. That way, the height heightWithCommentModel gives a row agrees with the label
 * height setCommentModel sets. layoutSubviews pins the time label's right edge again after each
 * layout, because the cell's width can differ from what it was when the label was made.
 */
#include "features/feed/QLCommentListCell.h"

#include <algorithm>
#include <limits>

#include "core/util/Date+QLExtension.h"
#include "core/util/ImageView+QLRoundedCorners.h"
#include "core/util/View+SimCategory.h"
#include "fnd/Date.h"
#include "kit/Label+QLHelper.h"
#include "kit/QLLineSpacingLabel.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {
constexpr double kCommentAvatarSide = 36;
// A radius of half the side (18 for 36) makes the avatar round.
const QLCornerStyle kCommentAvatarCorners{kCommentAvatarSide / 2, std::nullopt, 0};
constexpr double kCommentContentFontSize = 14;
constexpr double kCommentLineSpacing = 4;
// The content label leaves this much of the screen's width to the avatar and margins.
constexpr double kCommentContentWidthInset = 78;
// Above and below the content: the name and its gaps, and the bottom margin.
constexpr double kCommentRowChrome = 41;
constexpr double kCommentMinimumRowHeight = 54;
constexpr double kCommentTimeRightMargin = 15;
}  // namespace

QLCommentListCell::QLCommentListCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : SimCommonCell(style, std::move(reuseIdentifier)) {}

// With no reply target, the content is shown alone; otherwise the reply marker and target name
// come first.
std::string QLCommentListCell::shownTextOf(const QLCommentModel& comment) {
  if (comment.toUserName().empty()) return comment.content();
  return "回复了" + comment.toUserName() + ":" + comment.content();
}

double QLCommentListCell::heightWithText(const std::string& text) {
  // On a 375-wide screen this is 297. The content starts at x 63 (15 + 36 + 12), and 63 + 297 =
  // 360 leaves a 15 margin on the right.
  const double width = ui::Screen::main().bounds().width() - kCommentContentWidthInset;
  // With unlimited height, the measurement covers every wrapped line.
  return QLLineSpacingLabel::heihtWithText(text, gfx::Font::systemFont(kCommentContentFontSize), kCommentLineSpacing,
                                           {width, std::numeric_limits<double>::max()});
}

double QLCommentListCell::heightWithCommentModel(const QLCommentModel& comment) {
  // The minimum wins for short text: a text measuring 10 gives 51, which is raised to 54.
  return std::max(heightWithText(shownTextOf(comment)) + kCommentRowChrome, kCommentMinimumRowHeight);
}

const std::shared_ptr<ui::ImageView>& QLCommentListCell::avatarImageView() {
  // Every other getter goes through this one, so whichever getter runs first also turns the cell
  // and content view backgrounds white.
  if (!avatarImageView_) {
    contentView()->setBackgroundColor(gfx::Color::whiteColor());
    setBackgroundColor(gfx::Color::whiteColor());
    avatarImageView_ = std::make_shared<ui::ImageView>(gfx::Rect{15, 9, kCommentAvatarSide, kCommentAvatarSide});
    contentView()->addSubview(avatarImageView_);
  }
  return avatarImageView_;
}

const std::shared_ptr<ui::Label>& QLCommentListCell::userNameLabel() {
  if (!userNameLabel_) {
    // x is the avatar's right edge (15 + 36 = 51) plus 12, which is 63.
    userNameLabel_ = std::make_shared<ui::Label>(gfx::Rect{right(*avatarImageView()) + 12, 11, 200, 17});
    userNameLabel_->setFont(gfx::Font::boldSystemFont(15));
    userNameLabel_->setTextColor(gfx::Color::rgb(51, 51, 51));
    contentView()->addSubview(userNameLabel_);
  }
  return userNameLabel_;
}

const std::shared_ptr<ui::Label>& QLCommentListCell::timeLabel() {
  if (!timeLabel_) {
    // x starts at 0 and is replaced by setRight below; the top matches the name's top of 11.
    timeLabel_ = std::make_shared<ui::Label>(gfx::Rect{0, top(*userNameLabel()), 120, 13});
    timeLabel_->setFont(gfx::Font::systemFont(13));
    timeLabel_->setTextColor(gfx::Color::rgb(144, 150, 158));
    timeLabel_->setTextAlignment(gfx::TextAlignment::Right);
    setRight(*timeLabel_, width(*this) - kCommentTimeRightMargin);
    contentView()->addSubview(timeLabel_);
  }
  return timeLabel_;
}

const std::shared_ptr<QLLineSpacingLabel>& QLCommentListCell::contentLabel() {
  if (!contentLabel_) {
    const double width = ui::Screen::main().bounds().width() - kCommentContentWidthInset;
    // y is the name's bottom (11 + 17) plus 5, which is 33, so 33 of the 41 in kCommentRowChrome
    // lie above the text. The height stays 0 until setCommentModel measures the text.
    contentLabel_ = labelWithFrame<QLLineSpacingLabel>({left(*userNameLabel()), bottom(*userNameLabel()) + 5, width, 0},
                                                       gfx::Font::systemFont(kCommentContentFontSize),
                                                       gfx::Color::rgb(51, 51, 51));
    contentLabel_->setLineSpacing(kCommentLineSpacing);
    contentLabel_->setNumberOfLines(0);
    contentView()->addSubview(contentLabel_);
  }
  return contentLabel_;
}

void QLCommentListCell::setCommentModel(const std::shared_ptr<QLCommentModel>& comment) {
  // A null comment returns before anything changes, so the previous comment stays shown.
  if (!comment) return;
  commentModel_ = comment;
  ql_setRoundedImageWithURL(*avatarImageView(), comment->headPhoto(), gfx::Color::rgb(242, 242, 242),
                            kCommentAvatarCorners);
  userNameLabel()->setText(comment->fromUserName());
  timeLabel()->setText(formattedTime(fnd::Date{static_cast<double>(comment->addTime())}));
  const std::string text = shownTextOf(*comment);
  contentLabel()->setText(text);
  // The label height comes from the same measurement the table uses for the row, so the text fits
  // the row.
  setHeight(*contentLabel(), heightWithText(text));
}

void QLCommentListCell::layoutSubviews() {
  SimCommonCell::layoutSubviews();
  // Runs after the base layout, so the time label follows the cell's current width.
  setRight(*timeLabel(), width(*this) - kCommentTimeRightMargin);
}
