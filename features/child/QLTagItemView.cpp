/*
 * Builds the record picture with its score badge. make constructs the view and then runs
 * setUpViews, which adds the picture filling the bounds, the badge image view and the number label
 * inside the badge; showImg needs all three, so it must come after. showImg loads the picture,
 * sizes the badge to its number, or to zero for kNoBadge, and requests layout. layoutSubviews then
 * centres the number in the badge and puts the badge's centre on the top-right corner.
 */
#include "features/child/QLTagItemView.h"

#include <cmath>

#include "core/util/Image+QLColor.h"
#include "core/util/Screen+QLScale.h"
#include "core/util/SimImageCache.h"
#include "core/util/String+QLSize.h"
#include "core/util/View+SimCategory.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "webimage/ImageView+WebImage.h"

namespace {

const gfx::Color kPraiseColor = gfx::Color::rgb(20, 207, 160);
const gfx::Color kCorrectionColor = gfx::Color::rgb(255, 102, 102);
constexpr const char* kPlaceholderName = "childActivity_recordPlaceholder";

// A dot that widens into a capsule: the left cap keeps the round end, the rest stretches.
std::shared_ptr<gfx::Image> badgeImage(gfx::Color color) {
  // The dot is 16 scaled points square, the badge's height.
  const double side = ql_scaled(16);
  auto dot = imageWithColor(color, {side, side});
  // The left cap grows with the screen width: 8 on a 375-point screen, ceil(8.83) = 9 on a
  // 414-point one. The right inset side - leftCap - 1 leaves a single point between the caps to
  // stretch.
  const double leftCap = std::ceil(ui::Screen::main().bounds().size.width / 375 * 8);
  return dot->resizable(gfx::EdgeInsets{0, leftCap, 0, side - leftCap - 1},
                        gfx::ImageResizingMode::Stretch);
}

}  // namespace

std::shared_ptr<QLTagItemView> QLTagItemView::make(const gfx::Rect& frame) {
  auto view = std::make_shared<QLTagItemView>(frame);
  view->setUpViews();
  return view;
}

QLTagItemView::QLTagItemView(const gfx::Rect& frame) : ui::View(frame) {
  setBackgroundColor(gfx::Color::clear());
}

void QLTagItemView::setUpViews() {
  imgView_ = std::make_shared<ui::ImageView>(bounds());
  addSubview(imgView_);
  badgeImgView_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, ql_scaled(16), ql_scaled(16)});
  badgeImgView_->setBackgroundColor(gfx::Color::clear());
  addSubview(badgeImgView_);
  numLabel_ = std::make_shared<ui::Label>(gfx::Rect{0, 0, 100, 20});
  numLabel_->setFont(gfx::Font::systemFont(ql_scaled(10)));
  numLabel_->setTextColor(gfx::Color::whiteColor());
  numLabel_->setTextAlignment(gfx::TextAlignment::Center);
  badgeImgView_->addSubview(numLabel_);
}

void QLTagItemView::showImg(const std::string& url, std::int64_t badgeNum) {
  webimage::setImageWithURL(*imgView_, url, SimImageCache::imageNamed(kPlaceholderName, false));
  // kNoBadge shrinks the badge and label to zero and drops the image, so nothing shows; any other
  // number, 0 included, shows, and 0 is red since only numbers above 0 are green.
  if (badgeNum == kNoBadge) {
    numLabel_->setText("");
    setSize(*numLabel_, {0, 0});
    setSize(*badgeImgView_, {0, 0});
    badgeImgView_->setImage(nullptr);
  } else {
    const std::string text = std::to_string(badgeNum);
    numLabel_->setText(text);
    setSize(*numLabel_, ql_sizeWithFont(text, numLabel_->font()));
    const double badgeWidth =
        text.size() <= 1 ? ql_scaled(16) : std::ceil(width(*numLabel_) + ql_scaled(10));
    setSize(*badgeImgView_, {badgeWidth, ql_scaled(16)});
    badgeImgView_->setImage(badgeImage(badgeNum > 0 ? kPraiseColor : kCorrectionColor));
  }
  setNeedsLayout();
}

void QLTagItemView::layoutSubviews() {
  ui::View::layoutSubviews();
  setCenterX(*numLabel_, width(*badgeImgView_) / 2);
  setCenterY(*numLabel_, height(*badgeImgView_) / 2);
  // Re-added so the badge stays above a picture that was swapped in meanwhile.
  addSubview(badgeImgView_);
  // Centre at the right edge and 2 points down, so the badge straddles the top-right corner.
  setCenterX(*badgeImgView_, width(*this));
  setCenterY(*badgeImgView_, 2);
  setCenterY(*numLabel_, height(*badgeImgView_) / 2 - 0.5);
}
