/*
 * Builds a settings row's subviews once in setUpViews, which make runs after the cell is owned,
 * and places them all in layoutSubviews from the cell's current size. The frames given at creation
 * therefore only set initial sizes. setCellType shows exactly one of avatar, value or arrow. The
 * three lines work as a group edge: a top line and one of two bottom lines, inset or full-width.
 */
#include "features/mine/QLSettingCell.h"

#include "core/util/SimImageCache.h"
#include "core/util/View+SimCategory.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/CircleHeadView.h"
#include "kit/QLLine.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "webimage/ImageView+WebImage.h"

std::shared_ptr<QLSettingCell> QLSettingCell::make(const std::string& reuseIdentifier) {
  // Only make calls setUpViews. A cell built by the constructor alone has null subview pointers,
  // and every setter below dereferences them.
  auto cell = std::make_shared<QLSettingCell>(reuseIdentifier);
  cell->setUpViews();
  return cell;
}

QLSettingCell::QLSettingCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {}

void QLSettingCell::setUpViews() {
  titleLab_ = std::make_shared<ui::Label>(gfx::Rect{0, 0, 80, 30});
  titleLab_->setTextAlignment(gfx::TextAlignment::Left);
  titleLab_->setTextColor(gfx::Color::rgb(51, 51, 51));
  titleLab_->setFont(gfx::Font::systemFont(15));

  headImageView_ = std::make_shared<CircleHeadView>(gfx::Rect{0, 0, 60, 60});

  contentLab_ = std::make_shared<ui::Label>(gfx::Rect{0, 0, 100, 30});
  contentLab_->setTextAlignment(gfx::TextAlignment::Right);
  contentLab_->setTextColor(gfx::Color::rgb(144, 150, 158));
  // The value shares the title's 15-point font; only colour and alignment differ.
  contentLab_->setFont(titleLab_->font());

  arrowImageView_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 7, 12});
  arrowImageView_->setImage(SimImageCache::imageNamed("mine_right_arrow", true));

  bottomLine_ = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid,
                                         gfx::Color::rgb(229, 229, 229));
  // Both group lines copy the inset line's 0.5-point height, taken here once at setup.
  setHeight(*bottomLine_, 0.5);
  seperateLine_ = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid,
                                           gfx::Color::rgb(218, 218, 218));
  setHeight(*seperateLine_, height(*bottomLine_));
  seperateBottomLine_ = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid,
                                                 gfx::Color::rgb(218, 218, 218));
  setHeight(*seperateBottomLine_, height(*bottomLine_));

  for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
           titleLab_, headImageView_, contentLab_, arrowImageView_, bottomLine_, seperateLine_,
           seperateBottomLine_}) {
    contentView()->addSubview(view);
  }
  // Starting state: the avatar row, no top line, and the inset bottom line.
  setCellType(kCellTypeHead);
  setIsShowSeperateLine(false);
  setIsSeperateBottomLine(false);
}

void QLSettingCell::setCellType(long type) {
  // An unknown type returns before anything changes, so both cellType_ and what shows stay as they
  // were.
  if (type != kCellTypeHead && type != kCellTypeContent && type != kCellTypeArrow) return;
  cellType_ = type;
  headImageView_->setHidden(type != kCellTypeHead);
  contentLab_->setHidden(type != kCellTypeContent);
  arrowImageView_->setHidden(type != kCellTypeArrow);
}

void QLSettingCell::setTitle(const std::string& title) { titleLab_->setText(title); }

void QLSettingCell::setContent(const std::string& content) { contentLab_->setText(content); }

void QLSettingCell::setHeadPhoto(const std::string& url) {
  // The default student head shows until the download completes.
  webimage::setImageWithURL(*headImageView_, url, SimImageCache::imageNamed("default_student_head", true));
}

void QLSettingCell::setHeadImage(std::shared_ptr<gfx::Image> image) {
  // The running load is cancelled first, so a late download cannot replace the picture set here.
  webimage::cancelCurrentImageLoad(*headImageView_);
  headImageView_->setImage(std::move(image));
}

void QLSettingCell::setIsShowSeperateLine(bool show) { seperateLine_->setHidden(!show); }

// Exactly one bottom line shows: the full-width one when full is true, else the inset one.
void QLSettingCell::setIsSeperateBottomLine(bool full) {
  seperateBottomLine_->setHidden(!full);
  bottomLine_->setHidden(full);
}

void QLSettingCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  // For a 375×50 cell: the title starts at x 15 and is centred at y 25, and the value ends at x
  // 360. The inset line spans x 10 to 375 with its bottom at 50, so its top is 49.5.
  const double w = width(*this);
  const double h = height(*this);
  setLeft(*titleLab_, 15);
  setCenterY(*titleLab_, h * 0.5);
  setRight(*contentLab_, w - 15);
  setCenterY(*contentLab_, h * 0.5);
  // Arrow and avatar are right-aligned to the value's right edge, so the value must be placed
  // first.
  setRight(*arrowImageView_, right(*contentLab_));
  setCenterY(*arrowImageView_, h * 0.5);
  setRight(*headImageView_, right(*contentLab_));
  setCenterY(*headImageView_, h * 0.5);
  setLeft(*bottomLine_, 10);
  setWidth(*bottomLine_, w - 10);
  setBottom(*bottomLine_, h);
  setLeft(*seperateLine_, 0);
  setTop(*seperateLine_, 0);
  setWidth(*seperateLine_, w);
  setLeft(*seperateBottomLine_, 0);
  // The full-width bottom line takes the inset line's top (49.5 in the example), so it must follow
  // that line's placement. Either line then fills the same strip.
  setTop(*seperateBottomLine_, top(*bottomLine_));
  setWidth(*seperateBottomLine_, w);
}
