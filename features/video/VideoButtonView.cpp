/*
 * Builds a round download/play button with a caption under it, and switches image and caption by a
 * numeric type. make() lays out the icon, an invisible button over it and the caption, then wires
 * the button's tap. setButtonType picks the image and text, and setProgress rewrites the caption.
 * buttonClicked and hitTest both treat type 3, the play type, apart.
 */
#include "features/video/VideoButtonView.h"

#include <algorithm>
#include <cmath>

#include "core/util/SimImageCache.h"
#include "core/util/String+QLSize.h"
#include "core/util/View+SimCategory.h"
#include "fnd/RunLoop.h"
#include "gfx/AttributedString.h"
#include "gfx/Font.h"
#include "markup/MarkupConverter.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

// Sizes the caption for the longest text it shows.
constexpr const char* kVideoButtonSizingText = "闯关前请先观看通关视频";

bool videoButtonOnPad() { return ui::Screen::main().idiom() == ui::UserInterfaceIdiom::Pad; }

markup::StyleBook videoButtonWhiteStyle(const gfx::Font& font) {
  return {{"whiteColor", {font, gfx::Color::whiteColor()}}};
}

}  // namespace

std::shared_ptr<VideoButtonView> VideoButtonView::make(const gfx::Rect& frame) {
  auto view = std::make_shared<VideoButtonView>(frame);
  view->initSubviews(frame);
  std::weak_ptr<VideoButtonView> weak = view;
  view->button_->addTarget(weak, [weak](ui::Control&, const ui::Event*) {
    if (auto self = weak.lock()) self->buttonClicked();
  }, ui::ControlEventTouchUpInside);
  return view;
}

VideoButtonView::VideoButtonView(const gfx::Rect& frame) : ui::View(frame) {}

void VideoButtonView::initSubviews(const gfx::Rect& frame) {
  bool pad = videoButtonOnPad();
  // Pad sizes are 1.5 times the phone's: 105 against 70 for the icon, 11.25 against 7.5 for the
  // gap, 21 against 14 for the font.
  double icon = pad ? 105 : 70;
  backImgV_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, icon, icon});
  setCenterX(*backImgV_, frame.width() / 2);
  addSubview(backImgV_);

  button_ = ui::Button::make(ui::ButtonType::Custom, backImgV_->frame());
  addSubview(button_);

  // The width given here is replaced below by the sizing text's width.
  titLabel_ = std::make_shared<ui::Label>(
      gfx::Rect{0, bottom(*button_) + (pad ? 11.25 : 7.5), frame.width() + (pad ? 30 : 20), pad ? 34.5 : 23});
  gfx::Font font = gfx::Font::systemFont(pad ? 21 : 14);
  titLabel_->setFont(font);
  titLabel_->setBackgroundColor(gfx::Color::clear());
  titLabel_->setTextColor(gfx::Color::whiteColor());
  titLabel_->setTextAlignment(gfx::TextAlignment::Center);
  // Sized for the longest caption, so shorter ones stay centred without resizing.
  setWidth(*titLabel_, ql_sizeWithFont(kVideoButtonSizingText, font).width);
  setCenterX(*titLabel_, frame.width() / 2);
  addSubview(titLabel_);
}

void VideoButtonView::setButtonType(unsigned type) {
  std::string download = videoButtonOnPad() ? "challenge_downloadPad" : "challenge_download";
  switch (type) {
    case 0: setType(type, download, kVideoButtonSizingText); break;
    case 1: setType(type, download, "下载中"); break;
    case 2: setType(type, download, "继续下载视频"); break;
    case 3: setType(type, "challenge_play", "点击播放"); break;
    // Any type above 3 clears both image and caption.
    default: setType(type, "", ""); break;
  }
}

void VideoButtonView::setType(unsigned type, const std::string& buttonImg, const std::string& title) {
  buttonType_ = type;
  // An empty name shows no image instead of asking the cache.
  backImgV_->setImage(buttonImg.empty() ? nullptr : SimImageCache::imageNamed(buttonImg, false));
  titLabel_->setAttributedText(markup::MarkupConverter::attributedString(
      "<whiteColor>" + markup::MarkupConverter::literal(title) + "</whiteColor>",
      videoButtonWhiteStyle(titLabel_->font())));
}

void VideoButtonView::setProgress(double progress) {
  progress_ = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
  const gfx::Font& font = titLabel_->font();
  // Outside type 1 the progress is still stored, but the caption reads 继续下载视频 with no percentage.
  if (buttonType_ != 1) {
    titLabel_->setAttributedText(markup::MarkupConverter::attributedString(
        "<whiteColor>继续下载视频</whiteColor>", videoButtonWhiteStyle(font)));
    return;
  }
  markup::StyleBook styles = videoButtonWhiteStyle(font);
  styles["blueColor"] = {gfx::Font::named("Arial-BoldMT", font.pointSize()), gfx::Color::rgb(68, 205, 252)};
  // The percentage is truncated, so 0.456 gives 45%; after clamping it runs 0 … 100.
  auto text = markup::MarkupConverter::attributedString(
      "<whiteColor>下载中</whiteColor><blueColor>" + std::to_string(static_cast<long>(progress_ * 100)) +
          "%</blueColor>",
      styles);
  std::weak_ptr<ui::Label> label = titLabel_;
  // The text is built now but set later on the main queue, and only if the label still exists.
  fnd::mainQueue().async([label, text] {
    if (auto l = label.lock()) l->setAttributedText(text);
  });
}

void VideoButtonView::buttonClicked() {
  // The play type hides or shows the whole view on each tap; every type then reports itself to the
  // click block.
  if (buttonType_ == 3) setHidden(!isHidden());
  if (clickBlock_) clickBlock_(buttonType_);
}

std::shared_ptr<ui::View> VideoButtonView::hitTest(gfx::Point point, const ui::Event* event) {
  auto hit = ui::View::hitTest(point, event);
  // Outside the play type, any touch inside the bounds, on the caption or the icon, goes to the
  // button. The play type keeps the normal hit, as does any touch outside the bounds.
  if (buttonType_ != 3 && hit && bounds().contains(point)) return button_;
  return hit;
}
