/*
 * Builds a legend row left to right as the letter, the dot and the band, with 6 scaled points
 * between them. It then sizes the row to the band label's right edge and height, and centres the
 * dot and the band vertically.
 */
#include "features/charts/InfoItemView.h"

#include "core/util/Screen+QLScale.h"
#include "core/util/String+QLSize.h"
#include "core/util/View+SimCategory.h"
#include "gfx/Font.h"
#include "ui/Label.h"
#include "ui/Layer.h"

namespace {
const gfx::Color kLegendTextColor = gfx::Color::rgb(51, 51, 51);

// Sized by `widest` rather than by its own text, so every row's column has the same width.
std::shared_ptr<ui::Label> legendLabel(const std::string& text, const std::string& widest) {
  gfx::Font font = gfx::Font::systemFont(14);
  gfx::Size size = ql_sizeWithFont(widest, font);
  auto label = std::make_shared<ui::Label>(gfx::Rect{0, 0, size.width, size.height});
  label->setFont(font);
  label->setTextColor(kLegendTextColor);
  label->setText(text);
  return label;
}
}  // namespace

std::shared_ptr<InfoItemView> InfoItemView::initWithColor(gfx::Color color, const std::string& title,
                                                          const std::string& subTitle) {
  auto row = std::make_shared<InfoItemView>();
  row->initSubViews(color, title, subTitle);
  return row;
}

void InfoItemView::initSubViews(gfx::Color color, const std::string& title, const std::string& subTitle) {
  letterLabel_ = legendLabel(title, "S");
  addSubview(letterLabel_);

  double dot = ql_scaled(6);
  dotView_ = std::make_shared<ui::View>(gfx::Rect{right(*letterLabel_) + ql_scaled(6), 0, dot, dot});
  // A radius of half the side turns the square into a circle.
  dotView_->layer()->setCornerRadius(dot / 2);
  dotView_->layer()->setMasksToBounds(true);
  dotView_->setBackgroundColor(color);
  addSubview(dotView_);

  // The longest band, with a space after it.
  bandLabel_ = legendLabel(subTitle, "正确率90%~99% ");
  setLeft(*bandLabel_, right(*dotView_) + ql_scaled(6));
  addSubview(bandLabel_);

  // The row's height is the band label's; the letter label stays at y 0.
  setSize(*this, {right(*bandLabel_), height(*bandLabel_)});
  setCenterY(*dotView_, height(*this) / 2);
  setCenterY(*bandLabel_, centerY(*dotView_));
}
