#include "features/feed/QLStatusHeadView.h"

#include "core/util/Date+QLExtension.h"
#include "core/util/ImageView+QLRoundedCorners.h"
#include "kit/Label+QLHelper.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "webimage/ImageView+WebImage.h"

namespace {
const gfx::Color kHeadGrey = gfx::Color::rgb(144, 150, 158);
const gfx::Color kHeadPlaceholder = gfx::Color::rgb(242, 242, 242);
constexpr double kAvatarSide = 36;
}  // namespace

QLStatusHeadView::QLStatusHeadView(const gfx::Rect& frame) : ui::View(frame) {}

// Subviews need their superview owned, which a constructor is not yet.
void QLStatusHeadView::makeSubviews() {
  if (madeSubviews_) return;
  madeSubviews_ = true;
  authorHeadImageView_ = std::make_shared<ui::ImageView>(gfx::Rect{15, 0, kAvatarSide, kAvatarSide});
  addSubview(authorHeadImageView_);

  authorNameLabel_ = std::make_shared<ui::Label>(gfx::Rect{15 + kAvatarSide + 12, 0, 230, 16});
  authorNameLabel_->setTextColor(gfx::Color::rgb(51, 51, 51));
  authorNameLabel_->setFont(gfx::Font::systemFont(15));
  // On the avatar's centre as it is made (y 18): the label spans 10 to 26.
  authorNameLabel_->setCenter({authorNameLabel_->center().x, authorHeadImageView_->center().y});
  addSubview(authorNameLabel_);

  const gfx::Rect name = authorNameLabel_->frame();
  classNameLabel_ = labelWithFrame<ui::Label>({name.x(), name.maxY() + 5, 240, 14},
                                              gfx::Font::systemFont(13), kHeadGrey);
  addSubview(classNameLabel_);

  // 16 rather than 13 high: a 13-point line of Chinese needs it, or its top is cut.
  sendTimeLabel_ = std::make_shared<ui::Label>(gfx::Rect{0, 0, 200, 16});
  sendTimeLabel_->setTextAlignment(gfx::TextAlignment::Right);
  sendTimeLabel_->setTextColor(kHeadGrey);
  sendTimeLabel_->setFont(gfx::Font::systemFont(13));
  addSubview(sendTimeLabel_);
}

void QLStatusHeadView::setUpWithAuthorHeadURL(const std::string& url, const std::string& authorName,
                                              const std::string& className, std::int64_t sendTime) {
  makeSubviews();
  if (url.empty()) {
    webimage::cancelCurrentImageLoad(*authorHeadImageView_);
    authorHeadImageView_->setImage(ql_roundedImage(
        "placeholder", nullptr, {kAvatarSide, kAvatarSide}, {kAvatarSide / 2, std::nullopt, 0}));
  } else {
    ql_setRoundedImageWithURL(*authorHeadImageView_, url, kHeadPlaceholder,
                              {kAvatarSide / 2, std::nullopt, 0});
  }
  authorNameLabel_->setText(authorName);
  classNameLabel_->setText("发布到 " + className);
  sendTimeLabel_->setText(sendTimeText(sendTime));
  setNeedsLayout();
  layoutIfNeeded();
}

std::string QLStatusHeadView::sendTimeText(std::int64_t seconds) {
  return formattedTime(fnd::Date{static_cast<double>(seconds)});
}

void QLStatusHeadView::layoutSubviews() {
  makeSubviews();
  const double middle = bounds().height() / 2;
  authorHeadImageView_->setCenter({authorHeadImageView_->center().x, middle});
  const gfx::Rect time = sendTimeLabel_->frame();
  sendTimeLabel_->setFrame({bounds().width() - 15 - time.width(), middle - time.height() / 2,
                            time.width(), time.height()});
}
