/*
 * Builds and updates a grade-picker row. make() runs setupSubview once to style the label and add
 * a bottom line. setTitleString centres the sized label in the 290 × 50 row. setIsSelected
 * switches the title between blue and grey.
 */
#include "features/study/QLSelectGradeCell.h"

#include "core/util/View+SimCategory.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/QLLine.h"
#include "ui/Label.h"
#include "ui/Screen.h"

std::shared_ptr<QLSelectGradeCell> QLSelectGradeCell::make() {
  auto cell = SimCommonCell::initWithStyle<QLSelectGradeCell>(ui::TableViewCellStyle::Value1, kReuseIdentifier);
  cell->setupSubview();
  return cell;
}

void QLSelectGradeCell::setupSubview() {
  // The height is set before the line's frame is computed from bottom(*contentView()).
  setHeight(*contentView(), kRowHeight);
  textLabel()->setFont(gfx::Font::systemFont(14));
  textLabel()->setTextColor(gfx::Color::rgb(51, 51, 51));
  textLabel()->setTextAlignment(gfx::TextAlignment::Center);
  bottomLineView_ = std::make_shared<QLLine>(QLLine::kDirectionHorizontal, QLLine::kStyleSolid,
                                             gfx::Color::rgb(230, 230, 230));
  // The line starts at the label's left as it is at setup, before any title centres the label.
  const double lineLeft = left(*textLabel());
  bottomLineView_->setFrame(
      {lineLeft, bottom(*contentView()) - 0.5, ui::Screen::main().bounds().width() - lineLeft, 0.5});
  contentView()->addSubview(bottomLineView_);
}

void QLSelectGradeCell::setTitleString(const std::string& title) {
  titleString_ = title;
  textLabel()->setText(title);
  textLabel()->sizeToFit();
  const double w = width(*textLabel());
  const double h = height(*textLabel());
  // For example, a label 42 wide and 17 high gives x = (290 − 42) / 2 = 124 and y = (50 − 17) / 2
  // = 16.5.
  setTextLbCustomFrame({(kRowWidth - w) / 2, (kRowHeight - h) / 2, w, h});
}

void QLSelectGradeCell::setIsSelected(bool selected) {
  isSelected_ = selected;
  // The blue marks the grade currently shown; every other row gets the same grey as at setup.
  textLabel()->setTextColor(selected ? gfx::Color::rgb(39, 184, 244) : gfx::Color::rgb(51, 51, 51));
}
