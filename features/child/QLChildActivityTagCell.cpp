/*
 * Builds and lays out one list row that shows either a behaviour record or a study record. make
 * constructs the cell and then runs setUpViews, which creates the picture view, an info view
 * holding the title and detail labels, a right-aligned value label and a hairline. setDataModel
 * fills the texts and the picture from the model and marks the row for layout. layoutSubviews then
 * sizes each label to its text and places every part relative to the picture and the screen's
 * width, so setUpViews must run before either of the other two.
 */
#include "features/child/QLChildActivityTagCell.h"

#include <cstdio>
#include <cstdlib>

#include "core/util/Date+QLExtension.h"
#include "core/util/Screen+QLScale.h"
#include "core/util/String+QLSize.h"
#include "core/util/View+SimCategory.h"
#include "features/child/QLBehaviourModel.h"
#include "features/child/QLStudyRecordModel.h"
#include "features/child/QLTagItemView.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

// Widths come from the main screen rather than the cell's bounds, so the layout follows the screen
// even before the cell has a frame.
double tagCellScreenWidth() { return ui::Screen::main().bounds().size.width; }

std::string tagCellTimeText(std::int64_t addTime) {
  return formattedTime(fnd::Date{static_cast<double>(addTime)});
}

// The rate rounded as printf rounds it; text that does not start with a number reads 0.
std::string rightRateText(const std::string& rightRate) {
  char number[64];
  // "%.f" keeps no decimals, so the value is rounded; in the tests "86.5" gives 86 and "87.5"
  // gives 88, while atof turns "abc" or "" into 0.
  std::snprintf(number, sizeof number, "%.f", std::atof(rightRate.c_str()));
  return std::string(number) + "%正确";
}

std::shared_ptr<ui::Label> tagCellLabel(double fontSize, gfx::Color color,
                                        gfx::TextAlignment alignment) {
  // The placeholder frame is only a start, because layoutSubviews resizes each label to its text.
  auto label = std::make_shared<ui::Label>(gfx::Rect{0, 0, 100, 20});
  label->setFont(gfx::Font::systemFont(fontSize));
  label->setTextColor(color);
  label->setTextAlignment(alignment);
  return label;
}

}  // namespace

std::shared_ptr<QLChildActivityTagCell> QLChildActivityTagCell::make(
    const std::string& reuseIdentifier) {
  auto cell = std::make_shared<QLChildActivityTagCell>(reuseIdentifier);
  cell->setUpViews();
  return cell;
}

QLChildActivityTagCell::QLChildActivityTagCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  // Keeps anything that reaches outside the row from being drawn over the neighbouring rows.
  setClipsToBounds(true);
}

void QLChildActivityTagCell::setUpViews() {
  tagView_ = QLTagItemView::make({0, 0, ql_scaled(50), ql_scaled(50)});
  infoView_ = std::make_shared<ui::View>(gfx::Rect{});
  infoView_->setBackgroundColor(gfx::Color::clear());
  titLabel_ = tagCellLabel(ql_scaled(15), gfx::Color::rgb(51, 51, 51), gfx::TextAlignment::Left);
  detailLabel_ =
      tagCellLabel(ql_scaled(13), gfx::Color::rgb(144, 150, 158), gfx::TextAlignment::Left);
  numLabel_ = tagCellLabel(ql_scaled(14), gfx::Color::rgb(51, 51, 51), gfx::TextAlignment::Right);
  // The hairline's width is fixed when it is made, and layout moves it without resizing it.
  bottomLine_ = std::make_shared<ui::View>(gfx::Rect{0, 0, tagCellScreenWidth(), 0.5});
  bottomLine_->setBackgroundColor(gfx::Color::rgb(229, 229, 229));

  // The title and the detail live in one container so the pair can be centred on the picture as a
  // single block.
  infoView_->addSubview(titLabel_);
  infoView_->addSubview(detailLabel_);
  contentView()->addSubview(tagView_);
  contentView()->addSubview(infoView_);
  contentView()->addSubview(numLabel_);
  contentView()->addSubview(bottomLine_);
}

void QLChildActivityTagCell::setDataModel(std::shared_ptr<QLBaseModel> model) {
  dataModel_ = std::move(model);
  // A model of neither type is still stored, but it leaves every label and the picture as they
  // were.
  if (auto behaviour = std::dynamic_pointer_cast<QLBehaviourModel>(dataModel_)) {
    titLabel_->setText(behaviour->tagName());
    detailLabel_->setText(tagCellTimeText(behaviour->addTime()) + "  " +
                          (behaviour->isAllStudent() ? "全班表现  " : "") + "由" +
                          behaviour->teacherName() + "老师");
    // Clears the rate a reused row may still hold; empty text sizes the label to width 0.
    numLabel_->setText("");
    tagView_->showImg(behaviour->tagIcon(), behaviour->tagScore());
  } else if (auto record = std::dynamic_pointer_cast<QLStudyRecordModel>(dataModel_)) {
    titLabel_->setText(record->note());
    detailLabel_->setText(record->studyName() + "    " + tagCellTimeText(record->addTime()));
    numLabel_->setText(rightRateText(record->rightRate()));
    tagView_->showImg(record->img(), QLTagItemView::kNoBadge);
  }
  // New texts change the label sizes, so the frames have to be computed again.
  setNeedsLayout();
}

void QLChildActivityTagCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double screenWidth = tagCellScreenWidth();

  setOrigin(*tagView_, {ql_scaled(15), ql_scaled(9)});
  // Lets the tag view arrange its own parts in the same pass.
  tagView_->layoutIfNeeded();

  setSize(*titLabel_, ql_sizeWithFont(titLabel_->text(), titLabel_->font()));
  setSize(*detailLabel_, ql_sizeWithFont(detailLabel_->text(), detailLabel_->font()));
  // On iPhone 6 the title is 21 high, so the detail starts at 21 + 6 = 27.
  setTop(*detailLabel_, bottom(*titLabel_) + ql_scaled(6));

  setSize(*numLabel_, ql_sizeWithFont(numLabel_->text(), numLabel_->font()));
  // An empty value label sits at the screen's edge and frees the margin. On iPhone 6 its right
  // edge is 375, and otherwise 375 − 16 = 359; a 56.4326-wide rate then starts at 302.5674.
  setRight(*numLabel_, width(*numLabel_) == 0 ? screenWidth : screenWidth - ql_scaled(16));
  setCenterY(*numLabel_, centerY(*tagView_));

  setLeft(*infoView_, right(*tagView_) + ql_scaled(15));
  // The left edge is 15 + 50 + 15 = 80, so the width is 302.5674 − 80 − 5 = 217.5674 with a rate,
  // or 375 − 80 − 5 = 290 without one.
  setWidth(*infoView_, left(*numLabel_) - left(*infoView_) - 5);
  setWidth(*titLabel_, width(*infoView_));
  setWidth(*detailLabel_, width(*infoView_));
  // The height is the detail's bottom, 27 + 18.2 = 45.2; centring it on the picture's centre 34
  // gives a top of 11.4.
  setHeight(*infoView_, bottom(*detailLabel_));
  setCenterY(*infoView_, centerY(*tagView_));

  // The hairline sits under the picture, at 9 + 50 + 8 = 67 on iPhone 6.
  setOrigin(*bottomLine_, {ql_scaled(10), bottom(*tagView_) + ql_scaled(8)});
}
