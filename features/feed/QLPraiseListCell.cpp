/*
 * Lays out one like row. Subviews are made once, on first use. The setters ignore empty values and
 * store the rest, and each layout recentres the avatar and the name on the row's height and puts
 * the hairline at its bottom.
 */
#include "features/feed/QLPraiseListCell.h"

#include "core/util/ImageView+QLRoundedCorners.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {
constexpr double kPraiseAvatarSide = 36;
// Radius 18, half of the 36 side, so the avatar is drawn round.
const QLCornerStyle kPraiseAvatarCorners{kPraiseAvatarSide / 2, std::nullopt, 0};
}  // namespace

QLPraiseListCell::QLPraiseListCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : SimCommonCell(style, std::move(reuseIdentifier)) {}

// Subviews need their superview owned, which a constructor is not yet.
void QLPraiseListCell::makeSubviews() {
  if (madeSubviews_) return;
  madeSubviews_ = true;
  contentView()->setBackgroundColor(gfx::Color::whiteColor());
  avatarImageView_ = std::make_shared<ui::ImageView>(gfx::Rect{15, 12, kPraiseAvatarSide, kPraiseAvatarSide});
  contentView()->addSubview(avatarImageView_);
  // x 63 is 15 + 36 + 12.
  userNameLabel_ = std::make_shared<ui::Label>(gfx::Rect{avatarImageView_->frame().maxX() + 12, 0, 200, 17});
  userNameLabel_->setFont(gfx::Font::systemFont(15));
  userNameLabel_->setTextColor(gfx::Color::rgb(51, 51, 51));
  // Centred on the avatar at 12 + 18 = 30; layout later moves both to the row's middle, which is
  // 27 for a 54-high row.
  userNameLabel_->setCenter({userNameLabel_->center().x, avatarImageView_->center().y});
  contentView()->addSubview(userNameLabel_);
  lineView_ = std::make_shared<ui::View>();
  lineView_->setBackgroundColor(gfx::Color::rgb(229, 229, 229));
  contentView()->addSubview(lineView_);
}

void QLPraiseListCell::setUserAvatarURL(const std::string& url) {
  // Returning before makeSubviews leaves both the stored address and the shown picture untouched.
  if (url.empty()) return;
  makeSubviews();
  userAvatarURL_ = url;
  ql_setRoundedImageWithURL(*avatarImageView_, url, gfx::Color::rgb(242, 242, 242), kPraiseAvatarCorners);
}

void QLPraiseListCell::setUserName(const std::string& name) {
  if (name.empty()) return;
  makeSubviews();
  userName_ = name;
  userNameLabel_->setText(name);
}

void QLPraiseListCell::layoutSubviews() {
  SimCommonCell::layoutSubviews();
  makeSubviews();
  const gfx::Rect b = bounds();
  const double middle = b.height() / 2;
  avatarImageView_->setCenter({avatarImageView_->center().x, middle});
  userNameLabel_->setCenter({userNameLabel_->center().x, middle});
  // A hairline 0.5 high at the very bottom, running from x 10 to the right edge.
  lineView_->setFrame({10, b.height() - 0.5, b.width() - 10, 0.5});
}
