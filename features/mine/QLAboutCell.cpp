/*
 * Builds an about row through make, which constructs the cell and then adds its subviews. Setters
 * store each value and push it straight to the label or line. layoutSubviews lets the base class
 * lay out first, then places everything from the cell's current size.
 */
#include "features/mine/QLAboutCell.h"

#include "core/util/View+SimCategory.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/QLLine.h"
#include "ui/Label.h"

std::shared_ptr<QLAboutCell> QLAboutCell::make(const std::string& reuseIdentifier) {
  auto cell = std::make_shared<QLAboutCell>(reuseIdentifier);
  cell->setUpViews();
  return cell;
}

QLAboutCell::QLAboutCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {}

void QLAboutCell::setUpViews() {
  titleLab_ = std::make_shared<ui::Label>(gfx::Rect{0, 0, 80, 30});
  titleLab_->setTextAlignment(gfx::TextAlignment::Left);
  titleLab_->setFont(gfx::Font::systemFont(15));
  titleLab_->setTextColor(gfx::Color::rgb(51, 51, 51));

  contentLab_ = std::make_shared<ui::Label>(gfx::Rect{0, 0, 120, 30});
  contentLab_->setTextAlignment(gfx::TextAlignment::Right);
  contentLab_->setFont(gfx::Font::systemFont(15));

  bottomLine_ = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid,
                                         gfx::Color::rgb(229, 229, 229));
  setHeight(*bottomLine_, 1);
  seperateLine_ = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid,
                                           gfx::Color::rgb(218, 218, 218));
  setHeight(*seperateLine_, 1);
  // Starts hidden with the inset line shown, matching isShowBottomLine_'s default of true.
  seperateLine_->setHidden(true);

  for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
           titleLab_, contentLab_, bottomLine_, seperateLine_}) {
    contentView()->addSubview(view);
  }
  // Gives contentLab_ its grey colour. Without this call the label gets no colour from setUpViews.
  setIsStress(false);
}

void QLAboutCell::setTitle(const std::string& title) {
  title_ = title;
  titleLab_->setText(title);
}

void QLAboutCell::setContent(const std::string& content) {
  content_ = content;
  contentLab_->setText(content);
}

void QLAboutCell::setIsShowBottomLine(bool show) {
  isShowBottomLine_ = show;
  bottomLine_->setHidden(!show);
  // Exactly one of the two lines is visible at any time.
  seperateLine_->setHidden(show);
}

void QLAboutCell::setIsStress(bool stress) {
  isStress_ = stress;
  contentLab_->setTextColor(stress ? gfx::Color::rgb(39, 184, 244) : gfx::Color::rgb(144, 150, 158));
}

void QLAboutCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double w = width(*this);
  const double h = height(*this);
  setLeft(*bottomLine_, 10);
  setWidth(*bottomLine_, w - 10);
  // Flush with the cell's foot. For a 49-high cell and a 0.5 line, the top is 48.5.
  setTop(*bottomLine_, h - height(*bottomLine_));
  setLeft(*seperateLine_, 0);
  setWidth(*seperateLine_, w);
  // The full-width line shares the inset line's y, so switching between them moves nothing
  // vertically.
  setTop(*seperateLine_, top(*bottomLine_));
  // Centred vertically. In a 49-high cell the 30-high title's top is 24.5 - 15 = 9.5.
  setCenterY(*titleLab_, h * 0.5);
  setLeft(*titleLab_, 15);
  setTop(*contentLab_, top(*titleLab_));
  // Right edge sits 15 points in. In a 375-wide cell, x = 375 - 15 - 120 = 240, at the title's
  // top.
  setRight(*contentLab_, w - 15);
}
