/*
 * Builds the class-rank header: a white card with the own child's avatar, name, level, member
 * badge, place, right rate and question count, a grey 12-point band under it, then the section
 * title strip. init makes them in that order at the height with the section; setDisplaySection
 * hides the strip and shrinks the view to the height without it. setRankModel fills the texts and
 * resetFrame re-lays them, clipping the place when it would reach the detail text.
 */
#include "features/study/QLClassRankHeaderView.h"

#include "core/util/SimImageCache.h"
#include "core/util/View+SimCategory.h"
#include "features/study/QLClassRankNameRoom.h"
#include "features/study/QLClassRankSelfModel.h"
#include "features/study/QLRightRateText.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/CircleHeadView.h"
#include "kit/Label+QLHelper.h"
#include "kit/QLLine.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "webimage/ImageView+WebImage.h"

namespace {

const gfx::Color kClassRankLineColor = gfx::Color::rgb(230, 230, 230);

std::shared_ptr<QLLine> classRankLine(const gfx::Rect& frame) {
  auto line = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid, kClassRankLineColor);
  line->setFrame(frame);
  return line;
}

}  // namespace

std::shared_ptr<QLClassRankHeaderView> QLClassRankHeaderView::init() {
  // Starts at the taller height, with the section strip visible.
  auto header = std::make_shared<QLClassRankHeaderView>(
      gfx::Rect{0, 0, ui::Screen::main().bounds().width(), kHeightWithSection});
  header->initSubview();
  header->initPaddingView();
  header->initSectionHeaderView();
  return header;
}

void QLClassRankHeaderView::initSubview() {
  auto card = std::make_shared<ui::View>(gfx::Rect{0, 0, width(*this), kCardHeight});
  card->setBackgroundColor(gfx::Color::whiteColor());
  addSubview(card);

  headImageView_ = std::make_shared<CircleHeadView>(gfx::Rect{20, 19, 50, 50});
  headImageView_->setImage(SimImageCache::imageNamed("default_student_head", true));
  card->addSubview(headImageView_);
  nameLabel_ = labelWithFrame({right(*headImageView_) + 10, 0, 0, 0}, gfx::Font::systemFont(14), gfx::Color::rgb(51, 51, 51));
  card->addSubview(nameLabel_);
  levelImageView_ = std::make_shared<ui::ImageView>(SimImageCache::imageNamed("default_level_icon", true));
  setLeft(*levelImageView_, left(*nameLabel_));
  card->addSubview(levelImageView_);
  // Centres name over level badge inside the card: (card height − name height − badge height − 5)
  // / 2.
  setTop(*nameLabel_, (kCardHeight - height(*nameLabel_) - height(*levelImageView_) - 5) / 2);
  setTop(*levelImageView_, bottom(*nameLabel_) + 5);
  vipImageView_ = std::make_shared<ui::ImageView>(SimImageCache::imageNamed("default_vip_icon", true));
  setCenterY(*vipImageView_, centerY(*nameLabel_));
  card->addSubview(vipImageView_);
  levelLabel_ = labelWithFrame({}, gfx::Font::systemFont(10), gfx::Color::rgb(232, 150, 9));
  card->addSubview(levelLabel_);
  rankLabel_ = labelWithFrame({right(*levelImageView_) + 5, 0, 0, 0}, gfx::Font::systemFont(12), gfx::Color::rgb(120, 120, 120));
  // A single space gives the empty label a text height, so it can be centred on the level badge
  // before any model arrives.
  rankLabel_->setText(" ");
  rankLabel_->sizeToFit();
  setCenterY(*rankLabel_, centerY(*levelImageView_));
  card->addSubview(rankLabel_);
  // Rate and detail take the tops of name and place; their x is set in resetFrame.
  rateLabel_ = labelWithFrame({0, top(*nameLabel_), 0, 0}, gfx::Font::systemFont(14), gfx::Color::rgb(39, 184, 244));
  card->addSubview(rateLabel_);
  detailLabel_ = labelWithFrame({0, top(*rankLabel_), 0, 0}, gfx::Font::systemFont(12), gfx::Color::rgb(120, 120, 120));
  card->addSubview(detailLabel_);
}

void QLClassRankHeaderView::initPaddingView() {
  const double screenWidth = ui::Screen::main().bounds().width();
  // Sits right under the card; its two lines mark the top and the bottom edge, 12 − 0.5 = 11.5.
  auto band = std::make_shared<ui::View>(gfx::Rect{0, kCardHeight, width(*this), 12});
  band->setBackgroundColor(gfx::Color::rgb(250, 250, 250));
  band->addSubview(classRankLine({0, 0, screenWidth, 0.5}));
  band->addSubview(classRankLine({0, 11.5, screenWidth, 0.5}));
  addSubview(band);
}

void QLClassRankHeaderView::initSectionHeaderView() {
  const double w = width(*this);
  // Begins at the shorter height, so setDisplaySection's smaller size ends exactly where this
  // strip starts.
  sectionHeaderView_ = std::make_shared<ui::View>(gfx::Rect{0, kHeightWithoutSection, w, 42});
  sectionHeaderView_->setBackgroundColor(gfx::Color::whiteColor());
  auto title = std::make_shared<ui::Label>(gfx::Rect{15, 0, w - 15, 42});
  title->setFont(gfx::Font::boldSystemFont(14));
  title->setTextColor(gfx::Color::rgb(51, 51, 51));
  title->setText("班群排名");
  sectionHeaderView_->addSubview(title);
  sectionHeaderView_->addSubview(classRankLine({10, 42, w - 10, 0.5}));
  addSubview(sectionHeaderView_);
}

void QLClassRankHeaderView::setDisplaySection(bool show) {
  displaySection_ = show;
  sectionHeaderView_->setHidden(!show);
  setHeight(*this, show ? kHeightWithSection : kHeightWithoutSection);
}

void QLClassRankHeaderView::setRankModel(std::shared_ptr<QLClassRankSelfModel> model) {
  rankModel_ = std::move(model);
  // A null model is stored and the labels keep their texts.
  if (!rankModel_) return;
  webimage::setImageWithURL(*headImageView_, rankModel_->headPhoto(),
                            SimImageCache::imageNamed("default_student_head", true));
  nameLabel_->setText(rankModel_->userName());
  // A place from 1 up reads, for rank 3, "第3名"; anything below 1 gives "无排名".
  rankLabel_->setText(rankModel_->rank() >= 1 ? "第" + std::to_string(rankModel_->rank()) + "名" : "无排名");
  rateLabel_->setAttributedText(rightRateText(rankModel_->rightRate()));
  detailLabel_->setText("本知识点进行了" + std::to_string(rankModel_->questionCount()) + "道题");
  levelLabel_->setText(std::to_string(rankModel_->level()));
  // Hidden unless the model's value is exactly 1.
  vipImageView_->setHidden(rankModel_->isVip() != 1);
  resetFrame();
}

void QLClassRankHeaderView::resetFrame() {
  for (const auto& label : {nameLabel_, rankLabel_, rateLabel_, detailLabel_, levelLabel_}) fitClassRankLabel(*label);
  setRight(*rateLabel_, ui::Screen::main().bounds().width() - 15);
  setRight(*detailLabel_, right(*rateLabel_));
  // Room for the place: from its left edge to 15 points short of the detail text, less the level
  // badge's width; e.g. detail at 250, badge 20, place at 120 gives 250 − 15 − 20 − 120 = 95.
  const double rankRoom = left(*detailLabel_) - 15 - width(*levelImageView_) - left(*rankLabel_);
  if (width(*rankLabel_) > rankRoom) setWidth(*rankLabel_, rankRoom);
  layOutClassRankName(*nameLabel_, *vipImageView_, left(*rateLabel_));
  levelLabel_->setCenter(levelImageView_->center());
}
