/*
 * Builds and lays out one menu row: make() constructs the cell, then setUpViews adds the icon, the
 * title label, the arrow and two hairlines to the content view. setMenuModel fills the icon and
 * the title from a menu model, and setIsBottom chooses which of the two lines shows.
 * layoutSubviews places every subview from the cell's current width and height, so the frames
 * given in setUpViews are only starting sizes.
 */
#include "features/mine/QLMineCell.h"

#include <initializer_list>

#include "core/util/SimImageCache.h"
#include "core/util/View+SimCategory.h"
#include "features/mine/QLMenuModel.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/QLLine.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "webimage/ImageView+WebImage.h"

namespace {

// Thickness of both hairlines, in points. layoutSubviews reads it back through height() to sit the
// inset line on the row's bottom edge.
constexpr double kLineHeight = 0.5;

}  // namespace

std::shared_ptr<QLMineCell> QLMineCell::make(const std::string& reuseIdentifier) {
  auto cell = std::make_shared<QLMineCell>(reuseIdentifier);
  cell->setUpViews();
  return cell;
}

QLMineCell::QLMineCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {}

void QLMineCell::setUpViews() {
  setBackgroundColor(gfx::Color::whiteColor());
  icon_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 21, 21});
  // The height is taken from the cell at construction; layoutSubviews sets it to the row's height
  // on every pass.
  titleLab_ = std::make_shared<ui::Label>(gfx::Rect{0, 0, 140, height(*this)});
  titleLab_->setTextAlignment(gfx::TextAlignment::Left);
  titleLab_->setFont(gfx::Font::systemFont(15));
  titleLab_->setTextColor(gfx::Color::rgb(51, 51, 51));
  arrow_ = std::make_shared<ui::ImageView>(SimImageCache::imageNamed("mine_right_arrow", true));

  bottomLine_ = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid,
                                         gfx::Color::rgb(229, 229, 229));
  setHeight(*bottomLine_, kLineHeight);
  seperateLine_ = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid,
                                           gfx::Color::rgb(218, 218, 218));
  setHeight(*seperateLine_, kLineHeight);

  for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
           icon_, titleLab_, arrow_, bottomLine_, seperateLine_}) {
    contentView()->addSubview(view);
  }
  // A new cell shows the inset line and hides the full-width one until a table calls
  // setIsBottom(true).
  setIsBottom(false);
}

void QLMineCell::setMenuModel(std::shared_ptr<QLMenuModel> model) {
  menuModel_ = std::move(model);
  // A null model returns early, so the icon and title stay as the row that last used this cell
  // left them.
  if (!menuModel_) return;
  // A nonzero extID makes icon() a URL to load; zero makes it the name of a bundled image.
  if (menuModel_->extID() != 0) {
    webimage::setImageWithURL(*icon_, menuModel_->icon());
  } else {
    // A reused cell may still be loading a server row's icon, which must not land here.
    webimage::cancelCurrentImageLoad(*icon_);
    icon_->setImage(SimImageCache::imageNamed(menuModel_->icon(), true));
  }
  titleLab_->setText(menuModel_->title());
}

void QLMineCell::setIsBottom(bool bottom) {
  isBottom_ = bottom;
  // Exactly one of the two lines is visible at any time.
  bottomLine_->setHidden(bottom);
  seperateLine_->setHidden(!bottom);
}

void QLMineCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double w = width(*this);
  const double h = height(*this);
  setLeft(*icon_, 15);
  setCenterY(*icon_, h * 0.5);
  // The title starts 12 pt after the icon. With the 21-pt icon at x 15, the title's left edge is
  // 15 + 21 + 12 = 48.
  setLeft(*titleLab_, right(*icon_) + 12);
  setHeight(*titleLab_, h);
  setTop(*titleLab_, 0);
  setRight(*arrow_, w - 15);
  setCenterY(*arrow_, h * 0.5);
  setLeft(*bottomLine_, left(*titleLab_));
  // For a 44-pt row, the 0.5-pt line sits at y 43.5.
  setTop(*bottomLine_, h - height(*bottomLine_));
  setWidth(*bottomLine_, w - left(*titleLab_));
  setLeft(*seperateLine_, 0);
  setWidth(*seperateLine_, w);
  // The full-width line shares the inset line's y, so setIsBottom swaps them in place.
  setTop(*seperateLine_, top(*bottomLine_));
}
