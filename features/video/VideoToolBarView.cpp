/*
 * Builds and lays out the 44-point video tool bar, turning its control events into calls on the
 * bar's methods and its owner's blocks. make() creates the view, adds the subviews, then binds
 * each control event to a member function through a weak pointer. Playback time enters through
 * setAllTime, which sets the slider's range, and setCurrentTime, which moves the thumb and
 * rewrites the time text. While isDraging_ is set, from a slider touch-down until the owner clears
 * it, setCurrentTime is ignored and the text follows the thumb instead. layoutSubviews rearranges
 * everything for the small or the full-screen mode, as chosen by allScreenStatus_.
 */
#include "features/video/VideoToolBarView.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "core/util/Image+QLColor.h"
#include "core/util/SimImageCache.h"
#include "core/util/String+QLSize.h"
#include "core/util/View+SimCategory.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Slider.h"
#include "ui/ViewAnimation.h"

namespace {

constexpr double kVideoToolBarHeight = 44;
// Sizes the time label once for every text it will show.
constexpr const char* kVideoToolBarTimeSizingText = "99:99/99:99";

bool videoToolBarOnPad() { return ui::Screen::main().idiom() == ui::UserInterfaceIdiom::Pad; }

// True for the version "8" or any version starting with "8."; "80" or "81.0" do not match.
bool videoToolBarOnSystem8() {
  const std::string& version = ui::Screen::main().systemVersion();
  return version == "8" || version.rfind("8.", 0) == 0;
}

// Insets that centre a 17-point-high icon in the 44-point button: 13.5 above and below and 10 from
// the left. They are reapplied after each image change.
gfx::EdgeInsets videoToolBarPlayInsets() {
  double inset = (kVideoToolBarHeight - 17) / 2;
  return {inset, 10, inset, 0};
}

}  // namespace

std::shared_ptr<VideoToolBarView> VideoToolBarView::make(const gfx::Rect& frame) {
  auto view = std::make_shared<VideoToolBarView>(frame);
  view->initSubviews(frame);
  std::weak_ptr<VideoToolBarView> weak = view;
  // Adapts a member function into a control action that holds only a weak pointer, so the controls
  // do not keep the bar alive and an event arriving after the bar is gone does nothing.
  auto on = [weak](void (VideoToolBarView::*method)()) {
    return [weak, method](ui::Control&, const ui::Event*) {
      if (auto self = weak.lock()) ((*self).*method)();
    };
  };
  view->playBut_->addTarget(weak, on(&VideoToolBarView::playButtonClicked), ui::ControlEventTouchUpInside);
  view->frameBut_->addTarget(weak, on(&VideoToolBarView::frameButClicked), ui::ControlEventTouchUpInside);
  view->slider_->addTarget(weak, on(&VideoToolBarView::dragSlideValueChanged), ui::ControlEventValueChanged);
  // The drag ends either on a lift inside the slider or on a drag out of it.
  view->slider_->addTarget(weak, on(&VideoToolBarView::dragSlideDone),
                           ui::ControlEventTouchUpInside | ui::ControlEventTouchDragExit);
  view->slider_->addTarget(weak, on(&VideoToolBarView::dragSlideStart), ui::ControlEventTouchDown);
  return view;
}

// The frame's origin and height are not used: the bar starts at 0, 0 and is always 44 high.
VideoToolBarView::VideoToolBarView(const gfx::Rect& frame)
    : ui::View({0, 0, frame.width(), kVideoToolBarHeight}) {}

void VideoToolBarView::initSubviews(const gfx::Rect& frame) {
  setBackgroundColor(gfx::Color::clear());
  backView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, frame.width(), kVideoToolBarHeight});
  backView_->setBackgroundColor(gfx::Color::black());
  backView_->setAlpha(0.6);
  addSubview(backView_);

  playBut_ = ui::Button::make(ui::ButtonType::Custom, {0, 0, 27, kVideoToolBarHeight});
  playBut_->setImageEdgeInsets(videoToolBarPlayInsets());
  setPlayButtonImages("challenge_videoPlay");
  addSubview(playBut_);

  timeLabel_ = std::make_shared<ui::Label>();
  gfx::Font font = gfx::Font::systemFont(10);
  timeLabel_->setFont(font);
  timeLabel_->setTextColor(gfx::Color::whiteColor());
  // Sized once for the widest text, "99:99/99:99", so the label does not resize as the time
  // changes.
  setSize(*timeLabel_, ql_sizeWithFont(kVideoToolBarTimeSizingText, font));
  setLeft(*timeLabel_, right(*playBut_));
  setCenterY(*timeLabel_, centerY(*playBut_));
  timeLabel_->setText("00:00/00:00");
  addSubview(timeLabel_);

  double screenWidth = ui::Screen::main().bounds().width();
  // Centred vertically at (44 − 10) / 2 = 17. The width scales sliderMiniWidth from a 320-point
  // screen and rounds up: on a 375-point screen with a bar as wide, 195 × 375 / 320 = 228.52 →
  // 229.
  slider_ = std::make_shared<ui::Slider>(gfx::Rect{right(*timeLabel_), (kVideoToolBarHeight - 10) / 2,
                                                   std::ceil(sliderMiniWidth() * screenWidth / 320), 10});
  auto thumb = getImageFromColor(gfx::Color::whiteColor(), {10, 10});
  slider_->setThumbImage(thumb, ui::ControlStateNormal);
  slider_->setThumbImage(thumb, ui::ControlStateHighlighted);
  slider_->setMinimumTrackTintColor(gfx::Color::rgb(68, 205, 252));
  slider_->setMaximumTrackTintColor(gfx::Color::whiteColor());
  slider_->setMinimumValue(0);
  // A placeholder range of 0 … 10, kept until setAllTime sets the video's length.
  slider_->setMaximumValue(10);
  addSubview(slider_);

  frameBut_ = ui::Button::make(ui::ButtonType::Custom, {0, 0, 28, kVideoToolBarHeight});
  // Placed against the screen's right edge, not the bar's; layoutSubviews later aligns it to the
  // bar.
  setRight(*frameBut_, screenWidth);
  setFrameButtonImage("challenge_videoAllScreen");
  // (44 − 18) / 2 = 13, shifted down by 2: that gives 15 above and 11 below, with 2 on the left
  // and 8 on the right.
  double inset = (kVideoToolBarHeight - 18) / 2;
  frameBut_->setImageEdgeInsets({inset + 2, 2, inset - 2, 8});
  addSubview(frameBut_);
}

// 195 minus however much narrower the bar is than the screen: a 355-point bar on a 375-point
// screen gives 175.
double VideoToolBarView::sliderMiniWidth() const {
  return 195 - (ui::Screen::main().bounds().width() - width(*this));
}

// The same image is used for normal and highlighted, so pressing does not change the icon.
void VideoToolBarView::setPlayButtonImages(const std::string& name) {
  auto image = SimImageCache::imageNamed(name, false);
  playBut_->setImage(image, ui::ControlStateNormal);
  playBut_->setImage(image, ui::ControlStateHighlighted);
}

void VideoToolBarView::setFrameButtonImage(const std::string& name) {
  auto image = SimImageCache::imageNamed(name, false);
  frameBut_->setImage(image, ui::ControlStateNormal);
  frameBut_->setImage(image, ui::ControlStateHighlighted);
}

// A press flips the selected state and reports the new one; selected means playing, so the pause
// icon shows.
void VideoToolBarView::playButtonClicked() {
  bool selected = !playBut_->isSelected();
  playBut_->setSelected(selected);
  btnPlayState_ = selected;
  changePlayButtonSelected(selected);
  if (playBlock_) playBlock_(selected);
}

// Sets the state from outside without calling playBlock_.
void VideoToolBarView::setBtnPlayState(bool playing) {
  btnPlayState_ = playing;
  playBut_->setSelected(playing);
  changePlayButtonSelected(playing);
}

void VideoToolBarView::changePlayButtonSelected(bool selected) {
  setPlayButtonImages(selected ? "challenge_videoPause" : "challenge_videoPlay");
  playBut_->setImageEdgeInsets(videoToolBarPlayInsets());
}

void VideoToolBarView::frameButClicked() {
  bool selected = !frameBut_->isSelected();
  frameBut_->setSelected(selected);
  if (allScreenBlock_) allScreenBlock_(selected);
}

// Returns to the play icon and zero time; the time reset is skipped if a drag is in progress.
void VideoToolBarView::playFinished() {
  setBtnPlayState(false);
  setCurrentTime(0);
}

void VideoToolBarView::setAllTime(double seconds) {
  allTime_ = seconds;
  slider_->setMaximumValue(static_cast<float>(seconds));
}

// Ignored during a drag. Otherwise the slider animates to the value and the text shows both times
// in whole seconds.
void VideoToolBarView::setCurrentTime(double seconds) {
  if (isDraging_) return;
  currentTime_ = seconds;
  slider_->setValue(static_cast<float>(seconds), true);
  refreshProgress(wholeSeconds(currentTime_), wholeSeconds(allTime_));
}

void VideoToolBarView::dragSlideStart() {
  isDraging_ = true;
  if (sliderDragStartBlock_) sliderDragStartBlock_();
}

// Only the text follows the thumb; currentTime_ is left alone until the drag is done.
void VideoToolBarView::dragSlideValueChanged() {
  refreshProgress(wholeSeconds(slider_->value()), wholeSeconds(allTime_));
}

// Takes the thumb's value as the current time and reports it. isDraging_ stays set until the owner
// clears it, so setCurrentTime keeps being ignored in between.
void VideoToolBarView::dragSlideDone() {
  currentTime_ = slider_->value();
  slider_->setValue(static_cast<float>(currentTime_), true);
  if (sliderDragDoneBlock_) sliderDragDoneBlock_(currentTime_);
}

// Any alpha other than exactly 1, including a half-finished fade, counts as hidden and fades the
// bar in.
void VideoToolBarView::showOrHide() {
  if (alpha() != 1) showInSuperView();
  else hideFromSuper();
}

void VideoToolBarView::showInSuperView() {
  ui::ViewAnimation::animate(fnd::Seconds(0.5), [this] { setAlpha(1); });
}

void VideoToolBarView::hideFromSuper() {
  ui::ViewAnimation::animate(fnd::Seconds(0.5), [this] { setAlpha(0); });
}

// !(seconds > 0) catches NaN as well as zero and negatives. For example, 75.9 → 75, −3 → 0 and
// 1e12 → 2147483647.
int VideoToolBarView::wholeSeconds(double seconds) {
  if (!(seconds > 0)) return 0;
  constexpr double kMax = std::numeric_limits<int>::max();
  return seconds >= kMax ? std::numeric_limits<int>::max() : static_cast<int>(seconds);
}

// Builds "current/total" in mm:ss. For 75 and 3725 seconds it reads "01:15/02:05", with the hour
// of 3725 dropped.
void VideoToolBarView::refreshProgress(int current, int total) {
  timeLabel_->setText(getTimeString(convertSecond2HourMinuteSecond(current), "") +
                      getTimeString(convertSecond2HourMinuteSecond(total), "/"));
}

std::shared_ptr<gfx::Image> VideoToolBarView::getImageFromColor(gfx::Color color, gfx::Size size) {
  return imageWithColor(color, size);
}

std::map<std::string, int> VideoToolBarView::convertSecond2HourMinuteSecond(int seconds) {
  // For 3725: hour 1, minute 125 / 60 = 2, second 5.
  return {{"hour", seconds / 3600}, {"minute", seconds % 3600 / 60}, {"second", seconds % 60}};
}

std::string VideoToolBarView::getTimeString(const std::map<std::string, int>& time, const std::string& prefix) {
  // Pads values under 10 with a leading zero: 5 → "05".
  auto twoDigits = [](int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); };
  auto part = [&](const char* key) {
    auto it = time.find(key);
    // A missing key reads as 0.
    return twoDigits(it == time.end() ? 0 : it->second);
  };
  return prefix + part("minute") + ":" + part("second");
}

// Does nothing until the bar has a superview, since both modes size it from its parent or from the
// screen.
void VideoToolBarView::layoutSubviews() {
  ui::View::layoutSubviews();
  auto parent = superview();
  if (!parent) return;
  gfx::Rect screen = ui::Screen::main().bounds();
  bool pad = videoToolBarOnPad();
  // Small mode: the bar spans the parent's width along its bottom edge, with the play button at
  // the left, the time and then the slider beside it, and the frame button at the right edge.
  if (!allScreenStatus_) {
    setLeft(*this, 0);
    setWidth(*this, width(*parent));
    setBottom(*this, height(*parent));
    // With autoresizing off, only this method sizes the bar.
    setAutoresizingMask(ui::AutoresizingNone);
    if (videoToolBarOnSystem8()) setWidth(*backView_, width(*this));
    setOrigin(*playBut_, {0, 0});
    gfx::Font font = gfx::Font::systemFont(10);
    timeLabel_->setFont(font);
    setSize(*timeLabel_, ql_sizeWithFont(kVideoToolBarTimeSizingText, font));
    setLeft(*timeLabel_, right(*playBut_) + 10);
    setCenterY(*timeLabel_, centerY(*playBut_));
    // A pad uses a fixed 252; a phone scales sliderMiniWidth from a 320-point screen, unrounded
    // here.
    setWidth(*slider_, pad ? 252 : sliderMiniWidth() * screen.width() / 320);
    setLeft(*slider_, right(*timeLabel_));
    // On a pad the slider ends up centred on the bar.
    if (pad) {
      setLeft(*slider_, right(*timeLabel_) + 20);
      setCenterX(*slider_, centerX(*this));
    }
    setCenterY(*slider_, centerY(*playBut_));
    setRight(*frameBut_, width(*this));
    setCenterY(*frameBut_, centerY(*playBut_));
    setFrameButtonImage("challenge_videoAllScreen");
    return;
  }
  // Counter-scaled inside the turned video view, the bar measures along the screen's long
  // side; a transformed layer keeps that length in its bounds.
  setBounds({0, 0, screen.height(), kVideoToolBarHeight});
  setLeft(*this, 0);
  // Placed against the parent's bounds rather than its frame, since the parent is rotated in this
  // mode.
  setBottom(*this, parent->bounds().height());
  setWidth(*backView_, screen.height());
  // Full-screen spacing is wider: the play button sits 10 in, the time 15 beyond it in 11-point
  // text, and the slider 8 after that.
  setOrigin(*playBut_, {10, 0});
  gfx::Font font = gfx::Font::systemFont(11);
  timeLabel_->setFont(font);
  setSize(*timeLabel_, ql_sizeWithFont(kVideoToolBarTimeSizingText, font));
  setLeft(*timeLabel_, right(*playBut_) + 15);
  setCenterY(*timeLabel_, centerY(*playBut_));
  // A pad uses 456; a phone scales 408 from a 320-point screen width, e.g. 375 → 478.125.
  setWidth(*slider_, pad ? 456 : screen.width() / 320 * 408);
  setLeft(*slider_, right(*timeLabel_) + 8);
  setCenterY(*slider_, centerY(*playBut_));
  setRight(*frameBut_, screen.height());
  setCenterY(*frameBut_, centerY(*playBut_));
  // The icon now offers the return to the small view.
  setFrameButtonImage("challenge_videoMiniScreen");
}
