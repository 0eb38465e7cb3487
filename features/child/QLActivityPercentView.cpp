/*
 * Builds and lays out the percentage block of the activity header: a title label, a ring layer,
 * and an info view that holds the percentage and its caption. make() constructs the view and then
 * calls setUpViews() once to create the labels. setTitle() stores the percentage, sets the texts
 * and asks for a layout. Each layoutSubviews() first calls replaceRing(), which swaps in a new
 * ring animating from 0 to the stored percentage, then sizes the labels to their texts and centres
 * the info view on that ring.
 */
#include "features/child/QLActivityPercentView.h"

#include <algorithm>
#include <cstdio>

#include "core/util/Screen+QLScale.h"
#include "core/util/String+QLSize.h"
#include "core/util/View+SimCategory.h"
#include "features/child/QLCircleLayer.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/LayerAnimation.h"
#include "ui/Screen.h"

namespace {

const gfx::Color kPercentTextColor = gfx::Color::rgb(51, 51, 51);
// Measured only for its line height, so the title label is one line high before any text is set.
constexpr const char* kTitleSample = "这个孩子的表现";

// Precision 0 leaves rounding to printf: 66.6 gives "67%", and the exact halves 87.5 and 86.5 give
// "88%" and "86%". Values outside 0–100 print unchanged, e.g. "-5%".
std::string percentText(double percent) {
  char text[64];
  std::snprintf(text, sizeof text, "%.f%%", percent);
  return text;
}

}  // namespace

std::shared_ptr<QLActivityPercentView> QLActivityPercentView::make(const gfx::Rect& frame) {
  auto view = std::make_shared<QLActivityPercentView>(frame);
  view->setUpViews();
  return view;
}

QLActivityPercentView::QLActivityPercentView(const gfx::Rect& frame) : ui::View(frame) {}

void QLActivityPercentView::setUpViews() {
  const gfx::Font titleFont = gfx::Font::systemFont(16);
  titLabel_ = std::make_shared<ui::Label>(
      gfx::Rect{0, 0, width(*this), ql_sizeWithFont(kTitleSample, titleFont).height});
  titLabel_->setFont(titleFont);
  titLabel_->setTextAlignment(gfx::TextAlignment::Center);
  titLabel_->setTextColor(kPercentTextColor);
  addSubview(titLabel_);

  // As wide as the screen from the start, so the first layout already centres the texts.
  infoView_ = std::make_shared<ui::View>(
      gfx::Rect{0, 0, ui::Screen::main().bounds().size.width, 0});
  infoView_->setBackgroundColor(gfx::Color::clear());
  addSubview(infoView_);
  // The 100 × 20 frames are placeholders; layoutSubviews sizes both labels to their text.
  percentLabel_ = std::make_shared<ui::Label>(gfx::Rect{0, 0, 100, 20});
  percentLabel_->setFont(gfx::Font::boldSystemFont(ql_scaled(24)));
  percentLabel_->setTextColor(kPercentTextColor);
  percentLabel_->setTextAlignment(gfx::TextAlignment::Center);
  infoView_->addSubview(percentLabel_);
  infoLabel_ = std::make_shared<ui::Label>(gfx::Rect{0, 0, 100, 20});
  infoLabel_->setFont(gfx::Font::systemFont(ql_scaled(13)));
  infoLabel_->setTextColor(kPercentTextColor);
  infoLabel_->setTextAlignment(gfx::TextAlignment::Center);
  infoLabel_->setNumberOfLines(2);
  infoView_->addSubview(infoLabel_);
}

void QLActivityPercentView::setTitle(const std::string& title, double percent,
                                     const std::string& info) {
  titLabel_->setText(title);
  // Read by replaceRing(); the ring only picks it up at the next layout, which setNeedsLayout
  // below requests.
  percent_ = percent;
  percentLabel_->setText(percentText(percent));
  infoLabel_->setText(info);
  setNeedsLayout();
}

void QLActivityPercentView::replaceRing() {
  // Removing the previous ring first means repeated layouts leave only the newest ring in the
  // layer.
  if (percentLayer_) percentLayer_->removeFromSuperlayer();
  percentLayer_ = std::make_shared<QLCircleLayer>();
  percentLayer_->setFrame({ql_scaled(127.5), ql_scaled(50) + 2, ql_scaled(120), ql_scaled(120)});
  percentLayer_->setContentsScale(ui::Screen::main().scale());
  layer()->addSublayer(percentLayer_);

  // Kept after its end: the ring shows the final value while the model value stays 0.
  auto fill = ui::BasicAnimation::withKeyPath("progress");
  fill->setFromValue(0.0);
  // The ratio is narrowed to float before clamping, so 85 animates to 0.85000002384185791. 150
  // clamps to 1 and -5 to 0, while the label still shows the value as sent.
  fill->setToValue(std::clamp(static_cast<double>(static_cast<float>(percent_ / 100)), 0.0, 1.0));
  fill->setTimingFunction(ui::TimingFunction::easeInEaseOut());
  fill->setDuration(fnd::Seconds(1));
  fill->setRepeatCount(0);
  fill->setAutoreverses(false);
  fill->setRemovedOnCompletion(false);
  fill->setFillMode(ui::FillMode::Forwards);
  percentLayer_->addAnimation(fill, "progress");
}

void QLActivityPercentView::layoutSubviews() {
  ui::View::layoutSubviews();
  // Must run first, because the info view is centred on the new ring's position at the end of this
  // method.
  replaceRing();

  // An empty title takes no height, which also shrinks the info view below.
  setHeight(*titLabel_, titLabel_->text().empty()
                            ? 0
                            : ql_sizeWithFont(titLabel_->text(), titLabel_->font()).height);
  setTop(*titLabel_, ql_scaled(21));

  setSize(*percentLabel_, ql_sizeWithFont(percentLabel_->text(), percentLabel_->font()));
  setTop(*percentLabel_, 0);
  // The info view stays screen-wide, so the percentage and the caption share one centre line.
  setCenterX(*percentLabel_, width(*infoView_) / 2);

  setSize(*infoLabel_, ql_sizeWithFont(infoLabel_->text(), infoLabel_->font()));
  setCenterX(*infoLabel_, centerX(*percentLabel_));
  setTop(*infoLabel_, bottom(*percentLabel_));

  // The title's height stands in for the percentage's, as the design has it.
  setHeight(*infoView_, height(*titLabel_) + height(*infoLabel_));
  setWidth(*infoView_, ui::Screen::main().bounds().size.width);
  // On a 375 screen the ring's position is (188, 112). The info view's x is then 188 − 187.5 =
  // 0.5, and with height 40.6 its y is 112 − 10 − 20.3 = 81.7.
  setCenterX(*infoView_, percentLayer_->position().x);
  setCenterY(*infoView_, percentLayer_->position().y - ql_scaled(10));
}
