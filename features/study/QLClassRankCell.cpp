/*
 * Builds one class-rank row whose subviews are made once, then refilled and re-laid for each
 * pupil. make runs setupSubview before returning, and the model setter relies on that, since it
 * writes into those views unchecked. setClassRankDetailModel sets avatar, name, place, rate, level
 * and badge, then resetFrame sizes the labels, pins the rate to the right edge and lays the name
 * out up to the rate, using the same label and rate helpers as the rank header.
 */
#include "features/study/QLClassRankCell.h"

#include "core/util/SimImageCache.h"
#include "core/util/View+SimCategory.h"
#include "features/study/QLClassRankDetailModel.h"
#include "features/study/QLClassRankNameRoom.h"
#include "features/study/QLRightRateText.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/TextAttributes.h"
#include "kit/CircleHeadView.h"
#include "kit/Label+QLHelper.h"
#include "kit/QLLine.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "webimage/ImageView+WebImage.h"

namespace {

// Vertical middle of the 60-point row; a literal, so changing kRowHeight doesn't move it.
constexpr double kClassRankRowMiddle = 30;

}  // namespace

std::shared_ptr<QLClassRankCell> QLClassRankCell::make() {
  auto cell = SimCommonCell::initWithStyle<QLClassRankCell>(ui::TableViewCellStyle::Value1, kReuseIdentifier);
  cell->setupSubview();
  return cell;
}

void QLClassRankCell::setupSubview() {
  const std::shared_ptr<ui::View>& content = contentView();
  content->setBackgroundColor(gfx::Color::whiteColor());
  // The content height is fixed first because the separator at the end is placed from its bottom.
  setHeight(*content, kRowHeight);

  iconView_ = std::make_shared<ui::ImageView>(gfx::Rect{15, 0, 22, 30});
  setCenterY(*iconView_, kClassRankRowMiddle);
  content->addSubview(iconView_);
  // The number label takes the medal's frame, so a place from 4 on sits where a medal would.
  iconLabel_ = labelWithFrame(iconView_->frame(), gfx::Font::systemFont(12), gfx::Color::rgb(120, 120, 120));
  iconLabel_->setTextAlignment(gfx::TextAlignment::Center);
  content->addSubview(iconLabel_);
  headImageView_ = std::make_shared<CircleHeadView>(gfx::Rect{right(*iconView_) + 10, 0, 36, 36});
  setCenterY(*headImageView_, kClassRankRowMiddle);
  content->addSubview(headImageView_);
  nameLabel_ = labelWithFrame({right(*headImageView_) + 10, 0, 0, 0}, gfx::Font::systemFont(14), gfx::Color::rgb(51, 51, 51));
  content->addSubview(nameLabel_);
  levelImageView_ = std::make_shared<ui::ImageView>(SimImageCache::imageNamed("default_level_icon", true));
  setLeft(*levelImageView_, left(*nameLabel_));
  content->addSubview(levelImageView_);
  // Centres the name over the level badge with a 5-point gap: top = (60 − name height − badge
  // height − 5) / 2.
  setTop(*nameLabel_, (kRowHeight - height(*nameLabel_) - height(*levelImageView_) - 5) / 2);
  setTop(*levelImageView_, bottom(*nameLabel_) + 5);
  vipImageView_ = std::make_shared<ui::ImageView>(SimImageCache::imageNamed("default_vip_icon", true));
  // Only its vertical centre is set here; resetFrame hands it to layOutClassRankName together with
  // the name.
  setCenterY(*vipImageView_, centerY(*nameLabel_));
  content->addSubview(vipImageView_);
  levelLabel_ = labelWithFrame({}, gfx::Font::systemFont(10), gfx::Color::rgb(232, 150, 9));
  content->addSubview(levelLabel_);
  rateLabel_ = labelWithFrame({}, gfx::Font::systemFont(14), gfx::Color::rgb(39, 184, 244));
  setCenterY(*rateLabel_, kClassRankRowMiddle);
  content->addSubview(rateLabel_);
  auto line = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid, gfx::Color::rgb(230, 230, 230));
  // A half-point line from x = 10 to the screen's right edge along the row's bottom.
  line->setFrame({10, bottom(*content) - 0.5, ui::Screen::main().bounds().width() - 10, 0.5});
  content->addSubview(line);
}

void QLClassRankCell::setClassRankDetailModel(std::shared_ptr<QLClassRankDetailModel> model) {
  classRankDetailModel_ = std::move(model);
  // A null model is stored, but the views keep what the previous pupil showed.
  if (!classRankDetailModel_) return;
  const QLClassRankDetailModel& entry = *classRankDetailModel_;
  webimage::setImageWithURL(*headImageView_, entry.headPhoto(), SimImageCache::imageNamed("default_student_head", true));
  nameLabel_->setText(entry.userName());
  // Both are hidden first so a reused cell drops the last pupil's place; rank 1 to 3 shows the
  // medal image named with the number, 4 and up the number, anything below 1 neither.
  iconView_->setHidden(true);
  iconLabel_->setHidden(true);
  if (entry.rank() >= 1 && entry.rank() <= 3) {
    iconView_->setImage(SimImageCache::imageNamed("report_rank_icon_" + std::to_string(entry.rank()), true));
    iconView_->setHidden(false);
  } else if (entry.rank() >= 4) {
    iconLabel_->setText(std::to_string(entry.rank()));
    iconLabel_->setHidden(false);
  }
  gfx::AttributedString rate = rightRateText(entry.rightRate());
  // Recolours the whole rate text over whatever rightRateText set: blue for the own child, grey
  // for the others.
  gfx::TextAttributes color;
  color.color = entry.isMyself() ? gfx::Color::rgb(39, 184, 244) : gfx::Color::rgb(144, 150, 158);
  rate.addAttributes(color, {0, rate.length()});
  rateLabel_->setAttributedText(std::move(rate));
  levelLabel_->setText(std::to_string(entry.level()));
  vipImageView_->setHidden(entry.isVIP() != 1);
  resetFrame();
}

void QLClassRankCell::resetFrame() {
  for (const auto& label : {nameLabel_, rateLabel_, levelLabel_}) fitClassRankLabel(*label);
  // The rate ends 15 points from the screen's right edge, and its left edge is the limit passed
  // for the name's layout.
  setRight(*rateLabel_, ui::Screen::main().bounds().width() - 15);
  setCenterY(*rateLabel_, kClassRankRowMiddle);
  layOutClassRankName(*nameLabel_, *vipImageView_, left(*rateLabel_));
  levelLabel_->setCenter(levelImageView_->center());
}
