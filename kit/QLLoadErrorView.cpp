/*
 * Builds the load-failure panel in one pass after construction: initWithFrame makes the view and
 * then calls initWithSubViews. That pass stacks the picture, the message and the button from top
 * to bottom inside errorView_, sets errorView_'s height to the button's bottom, and centres it
 * vertically in the panel. Tapping the button forwards to btnClickBlock_ when one is set.
 */
#include "kit/QLLoadErrorView.h"

#include <cmath>

#include "core/util/SimImageCache.h"
#include "core/util/String+QLSize.h"
#include "core/util/View+SimCategory.h"
#include "gfx/Font.h"
#include "kit/SimButton.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Screen.h"

namespace {

const gfx::Color kReloadColor = gfx::Color::rgb(72, 194, 255);
const gfx::Color kReloadPressedColor = gfx::Color::rgb(41, 173, 239);

double screenWidth() { return ui::Screen::main().bounds().size.width; }

// n scaled from the 375-pt design width to the screen, rounded up as the design tool did,
// in single precision.
double loadErrorScaled(double n) {
  // On a 414-pt-wide screen, 159 becomes 414 / 375 × 159 = 175.54, rounded up to 176; on a 375-pt
  // screen every value stays as written.
  return std::ceil(static_cast<float>(screenWidth() / 375 * n));
}

}  // namespace

std::shared_ptr<QLLoadErrorView> QLLoadErrorView::initWithFrame(const gfx::Rect& frame) {
  auto panel = std::make_shared<QLLoadErrorView>(frame);
  panel->initWithSubViews();
  return panel;
}

QLLoadErrorView::QLLoadErrorView(const gfx::Rect& frame) : ui::View(frame) {
  setBackgroundColor(gfx::Color::whiteColor());
}

void QLLoadErrorView::initWithSubViews() {
  double panelCenterX = bounds().size.width / 2;
  // Starts with zero height and gets its real height from the button's bottom once all three
  // children are placed.
  errorView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, screenWidth(), 0});
  errorView_->setBackgroundColor(gfx::Color::clear());

  showImgV_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, loadErrorScaled(159), loadErrorScaled(82)});
  showImgV_->setImage(SimImageCache::imageNamed("empty_loadError", false));
  errorView_->addSubview(showImgV_);
  setCenterX(*showImgV_, panelCenterX);

  gfx::Font infoFont = gfx::Font::named("Arial-BoldMT", loadErrorScaled(15));
  // The label spans the screen's width and is one line tall, measured with a single space in its
  // font, and sits 25 scaled points under the picture.
  infoLabel_ = std::make_shared<ui::Label>(
      gfx::Rect{0, bottom(*showImgV_) + loadErrorScaled(25), screenWidth(), ql_sizeWithFont(" ", infoFont).height});
  infoLabel_->setFont(infoFont);
  infoLabel_->setTextAlignment(gfx::TextAlignment::Center);
  errorView_->addSubview(infoLabel_);

  reloadBtn_ = std::make_shared<SimButton>(gfx::Rect{0, 0, loadErrorScaled(230), loadErrorScaled(44)});
  setTop(*reloadBtn_, bottom(*infoLabel_) + loadErrorScaled(43));
  setCenterX(*reloadBtn_, panelCenterX);
  reloadBtn_->setTitle("重新加载");
  reloadBtn_->setTitleColor(kReloadColor);
  reloadBtn_->titleLabel()->setFont(gfx::Font::systemFont(20));
  reloadBtn_->layer()->setBorderColor(kReloadColor);
  reloadBtn_->layer()->setBorderWidth(1.5);
  reloadBtn_->layer()->setCornerRadius(5);
  reloadBtn_->layer()->setMasksToBounds(true);
  reloadBtn_->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Center);
  reloadBtn_->setContentVerticalAlignment(ui::ControlContentVerticalAlignment::Center);
  reloadBtn_->setBackgroundColor(gfx::Color::whiteColor(), ui::ControlStateNormal);
  reloadBtn_->setBackgroundColor(kReloadPressedColor, ui::ControlStateHighlighted);
  reloadBtn_->setTitleColor(gfx::Color::whiteColor(), ui::ControlStateHighlighted);
  // sharedAs needs the panel to be owned by a shared_ptr already, which initWithFrame ensures. The
  // weak capture stops the button, which the panel owns, from keeping the panel alive.
  std::weak_ptr<QLLoadErrorView> weakSelf = sharedAs<QLLoadErrorView>();
  reloadBtn_->addTarget(
      [weakSelf](ui::Control&, const ui::Event*) {
        if (auto self = weakSelf.lock()) self->reloadButtonClicked();
      },
      ui::ControlEventTouchUpInside);
  errorView_->addSubview(reloadBtn_);

  setHeight(*errorView_, bottom(*reloadBtn_));
  addSubview(errorView_);
  setCenterY(*errorView_, bounds().size.height / 2);
}

void QLLoadErrorView::setErrorString(const std::string& text) {
  errorString_ = text;
  if (!text.empty()) infoLabel_->setText(text);
}

void QLLoadErrorView::reloadButtonClicked() {
  if (btnClickBlock_) btnClickBlock_();
}
