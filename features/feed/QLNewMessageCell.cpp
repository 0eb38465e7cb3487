/*
 * Shows one new-reply row: it builds its four subviews once, on first need, fills them from a
 * model, and sizes the reply and status labels at layout time. The static row height uses the same
 * measuring helpers and constants as the layout, so the table's height and the drawn frames agree.
 * The reply text is appended piece by piece, and each piece's range is recorded, so the styling
 * lands on exact spans. Whether the model has a picture URL decides if the status shows as an
 * image or as text; the other view is hidden.
 */
#include "features/feed/QLNewMessageCell.h"

#include <algorithm>
#include <limits>

#include "core/util/Date+QLExtension.h"
#include "core/util/Image+SimCategory.h"
#include "core/util/ImageView+QLRoundedCorners.h"
#include "features/feed/QLNewMessageModel.h"
#include "gfx/TextAttributes.h"
#include "kit/QLLineSpacingLabel.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "webimage/ImageView+WebImage.h"

namespace {
constexpr double kNewMessageAvatarSide = 36;
// On a 375-point screen the reply is 229 points wide. The label's frame and its measurement both
// use this width.
constexpr double kNewMessageReplyInset = 146;  // the row's width less the reply's
constexpr double kNewMessageFragmentSide = 58;
constexpr double kNewMessageReplySpacing = 4;
constexpr double kNewMessageFragmentSpacing = 3;
const gfx::Color kNewMessagePlaceholder = gfx::Color::rgb(242, 242, 242);
const QLCornerStyle kNewMessageAvatarCorners{kNewMessageAvatarSide / 2, std::nullopt, 0};

double newMessageScreenWidth() { return ui::Screen::main().bounds().width(); }

// The width is bounded to the reply's width and the height is unbounded, so the measurement covers
// the whole text.
gfx::Size newMessageReplyLimit() {
  return {newMessageScreenWidth() - kNewMessageReplyInset, std::numeric_limits<double>::max()};
}

double newMessageReplyHeight(const std::string& text) {
  return QLLineSpacingLabel::heihtWithText(text, gfx::Font::systemFont(14), kNewMessageReplySpacing,
                                           newMessageReplyLimit());
}

// The status text is measured against the 58×58 square that its label occupies.
double newMessageFragmentTextHeight(const std::string& text) {
  return QLLineSpacingLabel::heihtWithText(text, gfx::Font::systemFont(13), kNewMessageFragmentSpacing,
                                           {kNewMessageFragmentSide, kNewMessageFragmentSide});
}
// Dark grey system text on any number of lines.
std::shared_ptr<QLLineSpacingLabel> newMessageLabel(const gfx::Rect& frame, attributedlabel::VerticalAlignment alignment,
                                                    double lineSpacing, double fontSize) {
  auto label = std::make_shared<QLLineSpacingLabel>(frame);
  label->setVerticalAlignment(alignment);
  label->setLineSpacing(lineSpacing);
  label->setNumberOfLines(0);
  label->setFont(gfx::Font::systemFont(fontSize));
  label->setTextColor(gfx::Color::rgb(51, 51, 51));
  return label;
}
}  // namespace

QLNewMessageCell::QLNewMessageCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : SimCommonCell(style, std::move(reuseIdentifier)) {}

// Subviews need their superview owned, which a constructor is not yet.
void QLNewMessageCell::makeSubviews() {
  // The flag, not the pointers, guards the build, so every accessor, the model setter and each
  // layout pass can call this freely.
  if (madeSubviews_) return;
  madeSubviews_ = true;
  const double w = newMessageScreenWidth();
  avatarImageView_ =
      std::make_shared<ui::ImageView>(gfx::Rect{15, 20, kNewMessageAvatarSide, kNewMessageAvatarSide});
  contentView()->addSubview(avatarImageView_);

  // The label starts 12 points right of the avatar and 3 points below its top. Its height stays 0
  // until layout measures the text.
  replyContentLabel_ = newMessageLabel(
      {avatarImageView_->frame().maxX() + 12, avatarImageView_->frame().minY() + 3, w - kNewMessageReplyInset, 0},
      attributedlabel::VerticalAlignment::Center, kNewMessageReplySpacing, 14);
  contentView()->addSubview(replyContentLabel_);

  // A square held 15 points from the right edge: on a 375-point screen x = 375 - 15 - 58 = 302.
  const gfx::Rect fragmentFrame{w - 15 - kNewMessageFragmentSide, 9, kNewMessageFragmentSide,
                                kNewMessageFragmentSide};
  fragmentImageView_ = std::make_shared<ui::ImageView>(fragmentFrame);
  // Any picture fills the square without stretching; the overflow is cut off.
  fragmentImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  fragmentImageView_->setClipsToBounds(true);
  contentView()->addSubview(fragmentImageView_);

  // It shares the picture's frame. Only one of the two is shown at a time, chosen in
  // layoutSubviews.
  fragmentContenLabel_ = newMessageLabel(fragmentFrame, attributedlabel::VerticalAlignment::Top,
                                         kNewMessageFragmentSpacing, 13);
  contentView()->addSubview(fragmentContenLabel_);
}

gfx::AttributedString QLNewMessageCell::generateReplyContentWithModel(const QLNewMessageModel& model) {
  const std::string from = model.fromUserName();
  const std::string to = model.toUserName();
  gfx::AttributedString text;
  // Returns the span the piece takes: it starts at the length before the append and runs the
  // piece's own length, so later styling needs no search.
  const auto append = [&text](const std::string& piece) {
    const gfx::TextRange range{text.length(), gfx::AttributedString(piece).length()};
    text.append(gfx::AttributedString(piece));
    return range;
  };
  const gfx::TextRange fromRange = append(from);
  // Stays empty for likes and for comments with no addressee; the bold step below skips an empty
  // range.
  gfx::TextRange toRange;
  if (model.isPraise()) {
    append(" 赞了动态");
  } else if (!to.empty()) {
    append(" 评论了 ");
    toRange = append(to);
    append(": " + model.replyContent());
  } else {
    append(" 评论了 " + model.replyContent());
  }
  append(" ");
  // A missing addTime reads 0 and is passed to the date as a double.
  const gfx::TextRange timeRange = append(formattedTime(fnd::Date{static_cast<double>(model.addTime())}));

  gfx::ParagraphStyle paragraph;
  paragraph.lineSpacing = kNewMessageReplySpacing;
  // The base style covers the whole string first. The bold names and the small grey time are laid
  // on top afterwards, so they win where they overlap.
  text.addAttributes({gfx::Font::systemFont(14), gfx::Color::rgb(51, 51, 51), paragraph}, {0, text.length()});
  const gfx::TextAttributes bold{gfx::Font::boldSystemFont(14), std::nullopt, std::nullopt};
  // An empty sender name takes no bold range.
  if (fromRange.length > 0) text.addAttributes(bold, fromRange);
  if (toRange.length > 0) text.addAttributes(bold, toRange);
  text.addAttributes({gfx::Font::systemFont(13), gfx::Color::rgb(144, 150, 158), std::nullopt}, timeRange);
  return text;
}

double QLNewMessageCell::heightWithModel(const QLNewMessageModel& model) {
  // With a picture the status block is a fixed 76. Otherwise it is the text's height plus 18, but
  // never under 72; text measuring 40 gives max(58, 72) = 72.
  const double status = !model.fragmentPicture().empty()
                            ? 76
                            : std::max(newMessageFragmentTextHeight(model.fragmentContent()) + 18, 72.0);
  // Measures the reply's plain string in the 14-point font with the reply spacing, at the reply's
  // width.
  const double reply = newMessageReplyHeight(generateReplyContentWithModel(model).string());
  // 23 and 9 add room around the reply. A 40-point reply gives 72, and the row is never shorter
  // than the status block.
  return std::max(reply + 23 + 9, status);
}

void QLNewMessageCell::setMessageModel(const std::shared_ptr<QLNewMessageModel>& model) {
  makeSubviews();
  // Subviews are made before the null check, so they exist even when no model arrives.
  if (!model) return;
  messageModel_ = model;
  ql_setRoundedImageWithURL(*avatarImageView_, model->headPhoto(), kNewMessagePlaceholder,
                            kNewMessageAvatarCorners);
  replyContentLabel_->setAttributedText(generateReplyContentWithModel(*model));
  if (model->fragmentPicture().empty()) {
    // This row is reusable. Cancelling first keeps a load started for an earlier model from
    // setting its image after the view is cleared.
    webimage::cancelCurrentImageLoad(*fragmentImageView_);
    fragmentImageView_->setImage(nullptr);
  } else {
    // The avatar's grey stands in until the picture comes, and for good when it fails.
    static const std::shared_ptr<const gfx::Image> placeholder = imageWithColor(kNewMessagePlaceholder);
    webimage::setImageWithURL(*fragmentImageView_, model->fragmentPicture(), placeholder);
  }
  fragmentContenLabel_->setText(model->fragmentContent());
  // The label heights depend on the new text, so layout must run again.
  setNeedsLayout();
}

void QLNewMessageCell::layoutSubviews() {
  SimCommonCell::layoutSubviews();
  // Layout can run before any model is set, so the subviews are ensured here too.
  makeSubviews();
  if (!replyContentLabel_->text().empty()) {
    gfx::Rect frame = replyContentLabel_->frame();
    // At least the avatar's 36 points tall, so a short reply centres against the avatar.
    frame.size.height = std::max(avatarImageView_->frame().height(), newMessageReplyHeight(replyContentLabel_->text()));
    replyContentLabel_->setFrame(frame);
  }
  // No model counts as no picture, so the text label shows, empty.
  const bool hasPicture = messageModel_ && !messageModel_->fragmentPicture().empty();
  fragmentImageView_->setHidden(!hasPicture);
  fragmentContenLabel_->setHidden(hasPicture);
  if (!hasPicture) {
    gfx::Rect frame = fragmentContenLabel_->frame();
    // Measured with the same helper that heightWithModel uses, so the label fits the row's height.
    frame.size.height = newMessageFragmentTextHeight(fragmentContenLabel_->text());
    fragmentContenLabel_->setFrame(frame);
  }
}
