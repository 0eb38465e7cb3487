/*
 * Builds a product card lazily. Every accessor, as well as layoutSubviews and setMenuModel, calls
 * setup first, so the views exist whichever of them runs first. setMenuModel fills the texts,
 * picks the badge's look from isBuy, and asks for layout. layoutSubviews then places the card
 * inside the cell's margins and stacks the labels down the right of the image, sizing the badge
 * from its text at the cell's current width.
 */
#include "features/park/QLLearningParkTableViewCell.h"

#include "core/util/String+QLSize.h"
#include "features/park/QLLearningParkMenuModel.h"
#include "core/util/Screen+QLScale.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/Label+QLHelper.h"
#include "kit/QLLine.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "webimage/ImageView+WebImage.h"

namespace {

constexpr double kCardMargin = 15;
constexpr double kTextGap = 15;
// Room the title keeps free to the card's right edge.
constexpr double kTextRightRoom = 24;
// The badge is its text's width plus this.
constexpr double kBadgePadding = 18;
// What of the cell's width a badge's text may never take.
constexpr double kBadgeWidthReserve = 94;

}  // namespace

QLLearningParkTableViewCell::QLLearningParkTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  setBackgroundColor(gfx::Color::clear());
}

void QLLearningParkTableViewCell::setupLearningParkTableViewCell() {
  // menuContentView_ is made first, so its presence stands for all the views and makes later calls
  // return at once.
  if (menuContentView_) return;
  // Only heights are fixed here; the card, line and label widths stay 0 until layoutSubviews sets
  // them.
  const double cardHeight = ql_scaled(150);
  menuContentView_ = std::make_shared<ui::View>(gfx::Rect(0, 0, 0, cardHeight));
  menuContentView_->setBackgroundColor(gfx::Color::whiteColor());
  menuContentView_->layer()->setBorderWidth(0.5);
  menuContentView_->layer()->setBorderColor(gfx::Color::rgb(216, 217, 218));
  menuContentView_->layer()->setCornerRadius(5);
  // Clipping lets the image's corners follow the card's rounding.
  menuContentView_->setClipsToBounds(true);
  contentView()->addSubview(menuContentView_);

  // The image sits at the card's left edge at full card height; layoutSubviews puts the line right
  // after its width.
  menuImageView_ = std::make_shared<ui::ImageView>(gfx::Rect(0, 0, ql_scaled(110), cardHeight));
  menuImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  menuImageView_->setClipsToBounds(true);
  menuContentView_->addSubview(menuImageView_);

  seperateLine_ = std::make_shared<QLLine>(QLLine::kDirectionVertical, QLLine::kStyleSolid, gfx::Color::rgb(218, 218, 218));
  seperateLine_->setFrame(gfx::Rect(0, 0, 1, cardHeight));
  menuContentView_->addSubview(seperateLine_);

  menuTitleLab_ = labelWithFrame({0, 0, 0, ql_scaled(18)}, gfx::Font::boldSystemFont(15), gfx::Color::rgb(51, 51, 51));
  menuSubTitleLab_ = labelWithFrame({0, 0, 0, ql_scaled(15)}, gfx::Font::systemFont(14), gfx::Color::rgb(51, 51, 51));
  purchaseCountLab_ = labelWithFrame({0, 0, 0, ql_scaled(18)}, gfx::Font::systemFont(13), gfx::Color::rgb(179, 184, 190));
  menuInfoLab_ = labelWithFrame({0, 0, 0, ql_scaled(28)}, gfx::Font::systemFont(13), gfx::Color::rgb(144, 150, 158));
  // All four labels start left-aligned; setMenuModel centres the badge while it is not bought.
  for (const auto& label : {menuTitleLab_, menuSubTitleLab_, purchaseCountLab_, menuInfoLab_}) {
    label->setTextAlignment(gfx::TextAlignment::Left);
    menuContentView_->addSubview(label);
  }
}

const std::shared_ptr<ui::View>& QLLearningParkTableViewCell::menuContentView() {
  setupLearningParkTableViewCell();
  return menuContentView_;
}

const std::shared_ptr<ui::ImageView>& QLLearningParkTableViewCell::menuImageView() {
  setupLearningParkTableViewCell();
  return menuImageView_;
}

const std::shared_ptr<QLLine>& QLLearningParkTableViewCell::seperateLine() {
  setupLearningParkTableViewCell();
  return seperateLine_;
}

const std::shared_ptr<ui::Label>& QLLearningParkTableViewCell::menuTitleLab() {
  setupLearningParkTableViewCell();
  return menuTitleLab_;
}

const std::shared_ptr<ui::Label>& QLLearningParkTableViewCell::menuSubTitleLab() {
  setupLearningParkTableViewCell();
  return menuSubTitleLab_;
}

const std::shared_ptr<ui::Label>& QLLearningParkTableViewCell::purchaseCountLab() {
  setupLearningParkTableViewCell();
  return purchaseCountLab_;
}

const std::shared_ptr<ui::Label>& QLLearningParkTableViewCell::menuInfoLab() {
  setupLearningParkTableViewCell();
  return menuInfoLab_;
}

void QLLearningParkTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  setupLearningParkTableViewCell();
  const double width = bounds().size.width;
  gfx::Rect card = menuContentView_->frame();
  // The card keeps the height set in setup and takes the cell's width less both margins. For
  // example, a 375-wide cell gives a card 345 wide at x 15.
  menuContentView_->setFrame(gfx::Rect(kCardMargin, kCardMargin, width - 2 * kCardMargin, card.size.height));
  const gfx::Rect image = menuImageView_->frame();
  gfx::Rect line = seperateLine_->frame();
  seperateLine_->setFrame(gfx::Rect(image.maxX(), 0, line.size.width, line.size.height));
  line = seperateLine_->frame();
  const double textLeft = line.maxX() + kTextGap;
  // If ql_scaled(110) gives 110, then 345 - 110 - 1 - 24 leaves 210 for the text, starting at 110
  // + 1 + 15 = 126.
  const double textWidth = menuContentView_->frame().size.width - image.size.width - line.size.width - kTextRightRoom;
  // Keeps each label's height from setup and sets only its position and width.
  auto place = [&](ui::Label& label, double top, double labelWidth) {
    label.setFrame(gfx::Rect(textLeft, top, labelWidth, label.frame().size.height));
  };
  place(*menuTitleLab_, ql_scaled(25), textWidth);
  // Each label goes below the previous one's bottom, so these calls must run in this order.
  place(*menuSubTitleLab_, menuTitleLab_->frame().maxY() + ql_scaled(6), textWidth);
  place(*purchaseCountLab_, menuSubTitleLab_->frame().maxY() + ql_scaled(8), textWidth);
  // Measured here, where the cell's width is known.
  const gfx::Size room{width - kBadgeWidthReserve, menuInfoLab_->frame().size.height};
  // Without a model, the empty string is measured and the badge is only the padding wide. With the
  // text measured at 60 in a 375-wide cell (a room of 281), the badge is 60 + 18 = 78.
  const std::string badge = menuModel_ ? menuModel_->isBuyDesc() : std::string();
  place(*menuInfoLab_, purchaseCountLab_->frame().maxY() + ql_scaled(10),
        ql_bounceWithSize(badge, room, menuInfoLab_->font()).width + kBadgePadding);
}

void QLLearningParkTableViewCell::setMenuModel(std::shared_ptr<QLLearningParkMenuModel> model) {
  menuModel_ = std::move(model);
  setupLearningParkTableViewCell();
  // A null model stops here, after the views exist.
  if (!menuModel_) return;
  webimage::setImageWithURL(*menuImageView_, menuModel_->pic());
  menuTitleLab_->setText(menuModel_->title());
  menuSubTitleLab_->setText(menuModel_->desc());
  menuInfoLab_->setText(menuModel_->isBuyDesc());
  purchaseCountLab_->setText(menuModel_->purchaseNumberDesc());
  // Each branch sets the colour, background, corner and alignment, so a reused cell never keeps
  // the other look.
  if (menuModel_->isBuy()) {
    menuInfoLab_->setTextColor(gfx::Color::rgb(144, 150, 158));
    menuInfoLab_->setBackgroundColor(gfx::Color::clear());
    menuInfoLab_->layer()->setCornerRadius(0);
    menuInfoLab_->setTextAlignment(gfx::TextAlignment::Left);
  } else {
    menuInfoLab_->setTextColor(gfx::Color::whiteColor());
    menuInfoLab_->setBackgroundColor(gfx::Color::rgb(39, 184, 244));
    menuInfoLab_->layer()->setCornerRadius(3);
    menuInfoLab_->setClipsToBounds(true);
    menuInfoLab_->setTextAlignment(gfx::TextAlignment::Center);
  }
  // The badge's width depends on the new isBuyDesc text, so layout has to run again.
  setNeedsLayout();
}
