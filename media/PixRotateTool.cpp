/*
 * Rotates the editor's picture. setup holds the zoom and records the image view's transform and
 * frame. It then lays an outline panel over the scroll view and builds a bar over the menu: a
 * quarter-turn button, a slider from −1 to 1 and degree marks. The slider and the button both lead
 * to rotateStateDidChange. That call turns the recorded transform by slider × π and scales it so
 * the turned picture fits the panel, then outlines the image view's new frame. Applying shows a
 * spinner, turns the picture on the global queue and returns it on the main queue. cleanup removes
 * the views and restores the transform and zoom.
 */
#include "media/PixRotateTool.h"


#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "core/util/SimImageCache.h"
#include "fnd/Clock.h"
#include "fnd/DispatchQueue.h"
#include "fnd/RunLoop.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "imagefilters/ArgbBuffer.h"
#include "imagefilters/ImageFilterModule.h"
#include "media/PixClassList.h"
#include "media/Image+Utility.h"
#include "media/PixRotatePanel.h"
#include "media/SimImageEditorVC.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/ScrollView.h"
#include "ui/Slider.h"
#include "ui/ViewAnimation.h"

namespace {

// How long the quarter-turn button's animation lasts.
constexpr fnd::Seconds kTurnDuration{0.3};
// The turned picture is fitted into 95% of the area.
constexpr double kFitMargin = 0.95;
constexpr double kIndicatorSide = 80;

}  // namespace

void PixRotateTool::load() { PixClassList::registerClass(toolClass()); }

PixToolClass PixRotateTool::toolClass() {
  return PixToolClass{kClassName, PixImageToolBase::kClassName, "剪裁", true,
                      [](std::weak_ptr<SimImageEditorVC> editor) {
                        return std::make_shared<PixRotateTool>(std::move(editor));
                      }};
}

// The slider's −1…1 maps to −π…π, so 0.5 is a quarter turn (π/2). With no slider the angle is 0.
double PixRotateTool::angle() const { return rotateSlider_ ? rotateSlider_->value() * std::numbers::pi : 0; }

void PixRotateTool::setup() {
  auto owner = editor();
  if (!owner) return;
  owner->holdZoomForTool();
  // Every turn is taken from this recorded transform, so turns never pile up; cleanup puts it
  // back.
  initialTransform_ = owner->imageView()->layer()->transform();
  initialRect_ = owner->imageView()->frame();
  gridView_ = PixRotatePanel::initWithSuperview(owner->scrollView(), initialRect_);
  gridView_->setBackgroundColor(gfx::Color::clear());
  gridView_->setBgColor(owner->view()->backgroundColor().withAlpha(0.8));
  gridView_->setGridColor(gfx::Color::darkGray().withAlpha(0.8));
  gridView_->setClipsToBounds(false);
  // sliderWithValue also builds barView_, which the next line needs.
  rotateSlider_ = sliderWithValue(0, -1, 1);
  // The bar is 50 high, so centring it 25 below the menu's top lays its top on the menu's top.
  barView_->setCenter({owner->view()->bounds().width() / 2, owner->menuView()->frame().y() + 25});
}

std::shared_ptr<ui::Slider> PixRotateTool::sliderWithValue(double value, double minimum, double maximum) {
  auto owner = editor();
  // Assumes a live editor; it is only called from setup after that check.
  const double W = owner->view()->bounds().width();
  barView_ = std::make_shared<ui::View>(gfx::Rect(0, 0, W, kBarHeight));
  barView_->setBackgroundColor(gfx::Color::rgb(74, 74, 74));
  owner->view()->addSubview(barView_);

  // The control actions hold the tool weakly, so the bar does not keep it alive. shared_from_this
  // needs the tool to be owned by a shared_ptr.
  std::weak_ptr<PixRotateTool> weak = std::static_pointer_cast<PixRotateTool>(shared_from_this());
  rotateButton_ = ui::Button::make(ui::ButtonType::Custom, gfx::Rect(10, 0, 50, 50));
  rotateButton_->setBackgroundColor(gfx::Color::clear());
  rotateButton_->setImage(SimImageCache::imageNamed("icon_rotate_90", true));
  rotateButton_->addTarget([weak](ui::Control&, const ui::Event*) {
    if (auto self = weak.lock()) self->clickRotate90Degree();
  }, ui::ControlEventTouchUpInside);
  barView_->addSubview(rotateButton_);

  const double left = rotateButton_->frame().maxX() + 10;
  // The slider sits at y (50 − 40) / 2 = 5, starting 10 after the button. With W = 320 it starts
  // at 70 and is 240 wide, ending 10 from the edge.
  auto slider = std::make_shared<ui::Slider>(
      gfx::Rect(left, (kBarHeight - 30 - 10) / 2, W - 20 - rotateButton_->frame().maxX(), 30));
  slider->setContinuous(true);
  slider->addTarget([weak](ui::Control&, const ui::Event*) {
    if (auto self = weak.lock()) self->sliderDidChange();
  }, ui::ControlEventValueChanged);
  slider->setMaximumValue(static_cast<float>(maximum));
  slider->setMinimumValue(static_cast<float>(minimum));
  slider->setValue(static_cast<float>(value));
  slider->setMinimumTrackTintColor(gfx::Color::rgb(100, 220, 220));
  slider->setMaximumTrackTintColor(gfx::Color::whiteColor());
  slider->setBackgroundColor(gfx::Color::clear());
  barView_->addSubview(slider);

  const gfx::Rect s = slider->frame();
  const struct {
    const char* text;
    double x;
  } marks[] = {{"-180˚", s.x() - 10}, {"0˚", s.x() + s.width() / 2 - 15}, {"180˚", s.maxX() - 20}};
  for (const auto& mark : marks) {
    auto label = std::make_shared<ui::Label>(gfx::Rect(mark.x, s.maxY() + 2, 30, 10));
    label->setFont(gfx::Font::systemFont(10));
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setTextColor(gfx::Color::rgb(182, 182, 182));
    label->setBackgroundColor(gfx::Color::clear());
    label->setText(mark.text);
    barView_->addSubview(label);
  }
  return slider;
}

void PixRotateTool::executeWithCompletionBlock(Completion completion) {
  auto owner = editor();
  if (!owner) return;
  std::weak_ptr<PixRotateTool> weak = std::static_pointer_cast<PixRotateTool>(shared_from_this());
  // The spinner is added later on the main queue, after this call has returned.
  fnd::mainQueue().async([weak] {
    auto self = weak.lock();
    if (!self || !self->gridView_) return;
    auto indicator = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
    indicator->setFrame(gfx::Rect(0, 0, kIndicatorSide, kIndicatorSide));
    indicator->setBackgroundColor(gfx::Color::black().withAlpha(0.6));
    indicator->layer()->setCornerRadius(5);
    const gfx::Rect b = self->gridView_->bounds();
    indicator->setCenter({b.midX(), b.midY()});
    self->gridView_->addSubview(indicator);
    indicator->startAnimating();
  });
  // Read here, on the main queue: the background work must not touch the views.
  std::shared_ptr<const gfx::Image> picture = owner->imageView()->image();
  // The angle is taken with the picture, so later slider moves do not change this result.
  const double turn = angle();
  fnd::globalQueue().async([picture, turn, completion = std::move(completion)] {
    // With no picture the completion gets a null one.
    std::shared_ptr<const gfx::Image> turned = picture ? buildImage(*picture, turn) : nullptr;
    // The completion runs back on the main queue.
    fnd::mainQueue().async([turned, completion] {
      if (completion) completion(turned, std::nullopt, fnd::Json());
    });
  });
}

void PixRotateTool::cleanup() {
  if (barView_) barView_->removeFromSuperview();
  if (gridView_) gridView_->removeFromSuperview();
  auto owner = editor();
  if (!owner) return;
  // The recorded transform is restored before the zoom is reset.
  owner->imageView()->layer()->setTransform(initialTransform_);
  owner->resetZoomScaleWithAnimate(true);
}

void PixRotateTool::sliderDidChange() { rotateStateDidChange(); }

double PixRotateTool::quarterTurnValue(double value) {
  // The value snaps to the next half-step above it. For 0: k = 2 and n = 3, giving 0.5. For 0.2
  // the result is also 0.5. For 1: k = 4, n = 5 − 4 = 1, giving −0.5. For −0.3: k = 1, giving 0.
  const int k = static_cast<int>(std::floor((value + 1) * 2));
  int n = k + 1;
  if (k > 3) n -= 4;
  return n * 0.5 - 1;
}

double PixRotateTool::fitScale(double angle, gfx::Size frame, gfx::Size area) {
  const double c = std::abs(std::cos(angle)), s = std::abs(std::sin(angle));
  // These are the sides of the turned picture's bounding box. A 300 × 200 frame turned by π/2
  // gives 200 across and 300 down. In a 400 × 300 area that is min(2, 1) × 0.95 = 0.95.
  const double across = std::abs(frame.width * c) + std::abs(frame.height * s);
  const double down = std::abs(frame.width * s) + std::abs(frame.height * c);
  // An empty frame would divide by zero, so it is left unscaled.
  if (across <= 0 || down <= 0) return 1;
  return kFitMargin * std::min(area.width / across, area.height / down);
}

void PixRotateTool::clickRotate90Degree() {
  if (!rotateSlider_) return;
  rotateSlider_->setValue(static_cast<float>(quarterTurnValue(rotateSlider_->value())));
  // The outline is hidden while the turn animates and shown again when the animation ends.
  if (gridView_) gridView_->setHidden(true);
  std::weak_ptr<PixRotateTool> weak = std::static_pointer_cast<PixRotateTool>(shared_from_this());
  ui::ViewAnimation::animate(kTurnDuration, [weak] {
    if (auto self = weak.lock()) self->rotateStateDidChange();
  }, [weak](bool) {
    auto self = weak.lock();
    if (self && self->gridView_) self->gridView_->setHidden(false);
  });
}

void PixRotateTool::rotateStateDidChange() {
  auto owner = editor();
  if (!owner || !gridView_) return;
  const double theta = angle();
  // The turn starts from the recorded transform each time, and the fit scale is applied after it.
  const gfx::AffineTransform turned = initialTransform_.rotated(theta);
  const double s = fitScale(theta, initialRect_.size, gridView_->bounds().size);
  owner->imageView()->layer()->setTransform(turned.scaled(s, s));
  // The turned layer's frame is its bounding box, so the outline follows the picture's turned
  // bounds.
  gridView_->setGridRect(owner->imageView()->frame());
}

std::shared_ptr<gfx::Image> PixRotateTool::buildImage(const gfx::Image& picture, double angle) {
  auto upright = decode(std::make_shared<gfx::Image>(picture));
  // If decoding fails, the result is an empty image, not null.
  if (!upright) return gfx::Image::empty();
  const imagefilters::ArgbBuffer turned =
      imagefilters::imageFilterModule().transformPicture(imagefilters::ArgbBuffer::fromImage(*upright),
                                                         gfx::AffineTransform::rotation(angle));
  auto image = turned.toImage();
  // A failed conversion also gives an empty image, so the completion gets a non-null picture
  // whenever one was read.
  return image ? image : gfx::Image::empty();
}
