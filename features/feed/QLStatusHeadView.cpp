/*
 * Builds a status's head band lazily: makeSubviews creates the avatar, name, class and time views
 * once, on first use by setUp, layoutSubviews or any accessor. setUpWithAuthorHeadURL fills them
 * and lays out at once. Layout recentres the avatar and pins the time label 15 points in from the
 * right edge, both on the view's vertical middle. layOutTextsAhead runs the same label layouts
 * with the same looks, texts and sizes as the live labels, so its results match what setUp later
 * needs.
 */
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
// Avatar side in points. The name label starts 12 after it, at x 15 + 36 + 12 = 63, and the round
// mask's radius is half of it, 18.
constexpr double kAvatarSide = 36;
const ui::Label::Look kNameLook{gfx::Font::systemFont(15), gfx::Color::rgb(51, 51, 51)};
const ui::Label::Look kClassLook{gfx::Font::systemFont(13), kHeadGrey};
const ui::Label::Look kTimeLook{gfx::Font::systemFont(13), kHeadGrey, gfx::TextAlignment::Right};
const gfx::Size kNameSize{230, 16};
// 16 rather than 13 high: a 13-point line of Chinese needs it, or its top is cut.
const gfx::Size kTimeSize{200, 16};

// The class line's frame once the label maker has made it a line of its font high.
gfx::Rect classNameFrame(const gfx::Rect& nameFrame) {
  // Starts 5 points under the name frame, at the name's x and 240 wide. With the name at y 10 to
  // 26, the class line's top is 31.
  return labelFrameWithFont({nameFrame.x(), nameFrame.maxY() + 5, 240, 14}, kClassLook.font);
}

// Shared by setUp and layOutTextsAhead, so the text laid out ahead is the very text the label
// later shows.
std::string classNameText(const std::string& className) { return "发布到 " + className; }
}  // namespace

QLStatusHeadView::QLStatusHeadView(const gfx::Rect& frame) : ui::View(frame) {}

// Subviews need their superview owned, which a constructor is not yet.
void QLStatusHeadView::makeSubviews() {
  // Guards against a second set of subviews, since setUp, layoutSubviews and each accessor all
  // call in here.
  if (madeSubviews_) return;
  madeSubviews_ = true;
  authorHeadImageView_ = std::make_shared<ui::ImageView>(gfx::Rect{15, 0, kAvatarSide, kAvatarSide});
  addSubview(authorHeadImageView_);

  authorNameLabel_ = std::make_shared<ui::Label>(gfx::Rect{{15 + kAvatarSide + 12, 0}, kNameSize});
  authorNameLabel_->setLook(kNameLook);
  // On the avatar's centre as it is made (y 18): the label spans 10 to 26.
  authorNameLabel_->setCenter({authorNameLabel_->center().x, authorHeadImageView_->center().y});
  addSubview(authorNameLabel_);

  const gfx::Rect classFrame = classNameFrame(authorNameLabel_->frame());
  classNameLabel_ = labelWithFrame<ui::Label>(classFrame, kClassLook.font, kClassLook.textColor);
  addSubview(classNameLabel_);

  // Made at the origin. layoutSubviews moves it to the right edge and the vertical middle.
  sendTimeLabel_ = std::make_shared<ui::Label>(gfx::Rect{{0, 0}, kTimeSize});
  sendTimeLabel_->setLook(kTimeLook);
  addSubview(sendTimeLabel_);
}

void QLStatusHeadView::layOutTextsAhead(const std::string& authorName, const std::string& className,
                                        std::int64_t sendTime) {
  ui::Label::layoutFor(authorName, kNameLook, kNameSize);
  // Passes the size of the class frame derived from a name frame at the origin, so no live label
  // is needed to get a size.
  ui::Label::layoutFor(classNameText(className), kClassLook, classNameFrame({{0, 0}, kNameSize}).size);
  ui::Label::layoutFor(sendTimeText(sendTime), kTimeLook, kTimeSize);
}

void QLStatusHeadView::setUpWithAuthorHeadURL(const std::string& url, const std::string& authorName,
                                              const std::string& className, std::int64_t sendTime) {
  makeSubviews();
  // Cancels the view's current image load before setting the placeholder, so no load from an
  // earlier URL is left pending on a reused head.
  if (url.empty()) {
    webimage::cancelCurrentImageLoad(*authorHeadImageView_);
    authorHeadImageView_->setImage(ql_roundedImage(
        "placeholder", nullptr, {kAvatarSide, kAvatarSide}, {kAvatarSide / 2, std::nullopt, 0}));
  } else {
    ql_setRoundedImageWithURL(*authorHeadImageView_, url, kHeadPlaceholder,
                              {kAvatarSide / 2, std::nullopt, 0});
  }
  authorNameLabel_->setText(authorName);
  classNameLabel_->setText(classNameText(className));
  sendTimeLabel_->setText(sendTimeText(sendTime));
  // Lays out at once, so the avatar and time label are in place when setUp returns.
  setNeedsLayout();
  layoutIfNeeded();
}

std::string QLStatusHeadView::sendTimeText(std::int64_t seconds) {
  // The seconds become a Date value, and formattedTime makes the shown text from it.
  return formattedTime(fnd::Date{static_cast<double>(seconds)});
}

void QLStatusHeadView::layoutSubviews() {
  makeSubviews();
  const double middle = bounds().height() / 2;
  // Only y changes. x stays 15 from construction, so the avatar's centre x stays at 33.
  authorHeadImageView_->setCenter({authorHeadImageView_->center().x, middle});
  const gfx::Rect time = sendTimeLabel_->frame();
  // For example, a head 375 wide and 60 high gives x = 375 - 15 - 200 = 160 and y = 30 - 8 = 22.
  sendTimeLabel_->setFrame({bounds().width() - 15 - time.width(), middle - time.height() / 2,
                            time.width(), time.height()});
}
