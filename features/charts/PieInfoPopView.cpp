/*
 * Builds the chart legend pop-up in two steps. `init` constructs the view at a scaled width and a
 * placeholder height. `initSubViews` then places a close button, a centred title, one
 * `InfoItemView` per `kLegendRows` entry and a wide button, putting each one below the last. It
 * finally sets the view's height to end 15 scaled points under that button. Both buttons share one
 * closure that calls `closeButClick`, which runs `infoCloseBlock_` when one is set.
 */
#include "features/charts/PieInfoPopView.h"

#include <cmath>

#include "core/util/Button+QLButton.h"
#include "core/util/SimImageCache.h"
#include "core/util/Screen+QLScale.h"
#include "core/util/String+QLSize.h"
#include "core/util/View+SimCategory.h"
#include "features/charts/InfoItemView.h"
#include "gfx/Font.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"

namespace {
const gfx::Color kLegendTitleColor = gfx::Color::rgb(51, 51, 51);

struct LegendRow {
  const char* letter;
  gfx::Color color;
  const char* band;
};

// This table's order is the order of `rows_` and of the rows on screen, top to bottom; the tests
// check every entry against a copy of it.
const LegendRow kLegendRows[] = {
    {"S", gfx::Color::rgb(238, 93, 48), "正确率100%"},     {"A", gfx::Color::rgb(245, 108, 64), "正确率90%~99%"},
    {"B", gfx::Color::rgb(255, 124, 27), "正确率80%~89%"}, {"C", gfx::Color::rgb(251, 140, 0), "正确率70%~79%"},
    {"D", gfx::Color::rgb(255, 198, 0), "正确率60%~69%"},  {"E", gfx::Color::rgb(255, 220, 59), "正确率60%以下"},
};
}  // namespace

std::shared_ptr<PieInfoPopView> PieInfoPopView::init() {
  auto view = std::make_shared<PieInfoPopView>();
  // `initSubViews` runs after `make_shared`, so the view is already held by a `shared_ptr` when it
  // takes a weak reference to itself.
  view->initSubViews();
  return view;
}

// The height of 200 only lasts until `initSubViews` resets it from the bottom of the wide button.
PieInfoPopView::PieInfoPopView() : ui::View({0, 0, ql_scaled(280), 200}) {}

void PieInfoPopView::initSubViews() {
  layer()->setMasksToBounds(true);
  layer()->setCornerRadius(5);
  setBackgroundColor(gfx::Color::whiteColor());
  // Every position below derives from this one width; changing the frame's width later does not
  // lay the subviews out again.
  double w = width(*this);
  // The shared closure holds only a weak reference; a tap that arrives after the view has gone
  // does nothing.
  std::weak_ptr<PieInfoPopView> weak = sharedAs<PieInfoPopView>();
  auto close = [weak](ui::Control&, const ui::Event*) {
    if (auto self = weak.lock()) self->closeButClick();
  };

  double side = ql_scaled(40);
  // A square in the top-right corner, e.g. x 240 and side 40 on a 280-point-wide legend.
  closeButton_ = ui::Button::make(ui::ButtonType::Custom, {w - side, 0, side, side});
  auto cross = SimImageCache::imageNamed("class_knowledge_close", false);
  closeButton_->setImage(cross, ui::ControlStateNormal);
  closeButton_->setImage(cross, ui::ControlStateHighlighted);
  double inset = ql_scaled(10);
  // The insets shrink only the drawn cross, so the tappable area stays the full square.
  closeButton_->setImageEdgeInsets({inset, inset, inset, inset});
  closeButton_->addTarget(close, ui::ControlEventTouchUpInside);
  addSubview(closeButton_);

  gfx::Font titleFont = gfx::Font::systemFont(ql_scaled(16));
  const std::string title = "知识点图例";
  titleLabel_ = std::make_shared<ui::Label>(
      gfx::Rect{0, ql_scaled(20), w, ql_sizeWithFont(title, titleFont).height});
  titleLabel_->setFont(titleFont);
  titleLabel_->setText(title);
  titleLabel_->setTextAlignment(gfx::TextAlignment::Center);
  titleLabel_->setTextColor(kLegendTitleColor);
  addSubview(titleLabel_);

  // The first row sits 20 scaled points below the title, and each later row sits 10 below the
  // bottom of the row before it.
  double top = bottom(*titleLabel_) + ql_scaled(20);
  for (const auto& row : kLegendRows) {
    auto item = InfoItemView::initWithColor(row.color, row.letter, row.band);
    setTop(*item, top);
    setCenterX(*item, w / 2);
    addSubview(item);
    rows_.push_back(item);
    top = bottom(*item) + ql_scaled(10);
  }

  knowButton_ = ui::Button::make(ui::ButtonType::Custom,
                                 {15, std::ceil(bottom(*rows_.back()) + ql_scaled(20)), w - 30, 40});
  knowButton_->setTitle("我知道了");
  knowButton_->setTitleColor(gfx::Color::rgb(39, 184, 244));
  ::setBackgroundColor(*knowButton_, gfx::Color::whiteColor(), 5, gfx::Color::rgb(222, 222, 222), 0.5,
                     ui::ControlStateNormal);
  ::setBackgroundColor(*knowButton_, gfx::Color::rgb(242, 242, 242), 5, gfx::Color::rgb(222, 222, 222), 0.5,
                     ui::ControlStateHighlighted);
  knowButton_->addTarget(close, ui::ControlEventTouchUpInside);
  addSubview(knowButton_);

  // E.g. 250 + 40 + 15 = 305 on the 280-wide legend.
  setHeight(*this, bottom(*knowButton_) + ql_scaled(15));
}

void PieInfoPopView::closeButClick() {
  // With no block set, a tap on either button does nothing.
  if (infoCloseBlock_) infoCloseBlock_();
}
