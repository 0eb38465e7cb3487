#include "kit/SimNavTitleView.h"

#include <algorithm>

#include "core/util/View+SimCategory.h"
#include "gfx/Font.h"
#include "ui/Label.h"

SimNavTitleView::SimNavTitleView(const std::string& title, const std::string& detailText) : ui::View({}) {
  titleLb_ = std::make_shared<ui::Label>();
  titleLb_->setLineBreakMode(gfx::LineBreakMode::TruncateMiddle);
  titleLb_->setFont(gfx::Font::boldSystemFont(15));
  titleLb_->setTextColor(gfx::Color::whiteColor());
  titleLb_->setBackgroundColor(gfx::Color::clear());
  titleLb_->setText(title);
  titleLb_->sizeToFit();
  addSubview(titleLb_);

  detailLb_ = std::make_shared<ui::Label>();
  detailLb_->setFont(gfx::Font::boldSystemFont(10));
  detailLb_->setTextColor(gfx::Color::rgb(200, 235, 221));
  detailLb_->setBackgroundColor(gfx::Color::clear());
  detailLb_->setText(detailText);
  detailLb_->sizeToFit();
  addSubview(detailLb_);

  const double w = std::max({width(*titleLb_), width(*detailLb_), 0.0});
  setSize(*this, {w, height(*titleLb_) + 1 + height(*detailLb_)});
  setCenterX(*titleLb_, w / 2);
  setTop(*titleLb_, 0);
  setBottom(*detailLb_, height(*this));
  setCenterX(*detailLb_, w / 2);
}

void SimNavTitleView::layoutSubviews() {
  ui::View::layoutSubviews();
  const double w = width(*this);
  for (const auto& label : {titleLb_, detailLb_}) {
    if (width(*label) <= w) continue;
    setWidth(*label, w);
    setCenterX(*label, w / 2);
  }
}
