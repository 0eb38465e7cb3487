/*
 * Builds the two stacked labels with the view sized around them. On each layout it narrows any
 * label wider than the view to the view's width and recentres it; labels that fit keep the place
 * given at construction.
 */
#include "kit/SimNavTitleView.h"

#include <algorithm>

#include "core/util/View+SimCategory.h"
#include "gfx/Font.h"
#include "ui/Label.h"

std::shared_ptr<SimNavTitleView> SimNavTitleView::initWithTitle(const std::string& title,
                                                               const std::string& detailText) {
  auto view = std::make_shared<SimNavTitleView>();
  auto& titleLabel = view->titleLb_;
  auto& detailLabel = view->detailLb_;
  titleLabel = std::make_shared<ui::Label>();
  titleLabel->setLineBreakMode(gfx::LineBreakMode::TruncateMiddle);
  titleLabel->setFont(gfx::Font::boldSystemFont(15));
  titleLabel->setTextColor(gfx::Color::whiteColor());
  titleLabel->setBackgroundColor(gfx::Color::clear());
  titleLabel->setText(title);
  titleLabel->sizeToFit();
  view->addSubview(titleLabel);

  detailLabel = std::make_shared<ui::Label>();
  detailLabel->setFont(gfx::Font::boldSystemFont(10));
  detailLabel->setTextColor(gfx::Color::rgb(200, 235, 221));
  detailLabel->setBackgroundColor(gfx::Color::clear());
  detailLabel->setText(detailText);
  detailLabel->sizeToFit();
  view->addSubview(detailLabel);

  const double w = std::max({width(*titleLabel), width(*detailLabel), 0.0});
  // A one-point gap between the lines: a 21-high title and a 15-high detail give 37.
  setSize(*view, {w, height(*titleLabel) + 1 + height(*detailLabel)});
  setCenterX(*titleLabel, w / 2);
  setTop(*titleLabel, 0);
  // The detail is pinned to the bottom, so with those sizes it starts at y 22.
  setBottom(*detailLabel, height(*view));
  setCenterX(*detailLabel, w / 2);
  return view;
}

void SimNavTitleView::layoutSubviews() {
  ui::View::layoutSubviews();
  const double w = width(*this);
  for (const auto& label : {titleLb_, detailLb_}) {
    // Only labels wider than the view move.
    if (width(*label) <= w) continue;
    setWidth(*label, w);
    setCenterX(*label, w / 2);
  }
}
