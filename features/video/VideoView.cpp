/*
 * Puts a player view, an optional big play/download button, the top bar and the tool bar together
 * into one video area and routes events between them. make() rounds the frame up, builds the
 * subviews and listens for the app resigning active; every block the parts call holds only a weak
 * pointer to the view. The player's time updates feed the tool bar, and the bars report play, seek
 * and full-screen requests back. A 5-second timer hides the bars after the last touch. Full screen
 * turns and scales the whole view to the screen, then counter-scales its subviews once the
 * animation completes.
 */
#include "features/video/VideoView.h"

#include <cmath>
#include <numbers>

#include "core/util/View+SimCategory.h"
#include "features/video/CBPlayerView.h"
#include "features/video/VideoButtonView.h"
#include "features/video/VideoToolBarView.h"
#include "features/video/VideoTopView.h"
#include "fnd/RunLoop.h"
#include "fnd/SystemNotifications.h"
#include "fnd/Timer.h"
#include "gfx/Image.h"
#include "ui/AudioSession.h"
#include "ui/Button.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"
#include "videoplayer/MovieThumbnail.h"
#include "videoplayer/VideoPlayer.h"

namespace {

// Bars hide after this long without a touch.
constexpr fnd::Seconds kVideoViewHideDelay{5};
// A thumbnail that takes longer is given up.
constexpr double kVideoViewThumbnailTimeout = 10;

bool videoViewOnPad() { return ui::Screen::main().idiom() == ui::UserInterfaceIdiom::Pad; }

bool videoViewOnSystem8() {
  const std::string& version = ui::Screen::main().systemVersion();
  return version == "8" || version.rfind("8.", 0) == 0;
}

// Rounds every component up: {10.2, 0.5, 300.1, 200} → {11, 1, 301, 200}.
gfx::Rect videoViewRoundedUp(const gfx::Rect& frame) {
  return {std::ceil(frame.x()), std::ceil(frame.y()), std::ceil(frame.width()), std::ceil(frame.height())};
}

}  // namespace

// Subviews are built with the rounded frame's x and size at y 0. The notification observer holds a
// weak pointer, so a notice arriving after the view is gone does nothing.
std::shared_ptr<VideoView> VideoView::make(const gfx::Rect& frame, const std::string& mapID) {
  auto view = std::make_shared<VideoView>(frame, mapID);
  const gfx::Rect& rounded = view->orangeFrame_;
  view->initSubViewsWithFrame({rounded.x(), 0, rounded.width(), rounded.height()});
  std::weak_ptr<VideoView> weak = view;
  view->resignObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
      fnd::kApplicationWillResignActiveNotification, nullptr, [weak](const fnd::Notification&) {
        if (auto self = weak.lock()) self->appWillResignActive();
      });
  return view;
}

// orangeFrame_ keeps the rounded frame as the small-mode place; leaving full screen moves the view
// back to its centre.
VideoView::VideoView(const gfx::Rect& frame, const std::string& mapID)
    : ui::View(videoViewRoundedUp(frame)), mapID_(mapID), orangeFrame_(videoViewRoundedUp(frame)) {
  setBackgroundColor(gfx::Color::black());
}

// Stops the hide timer and the player when the view goes.
VideoView::~VideoView() {
  timerInvalidate();
  if (playerView_) playerView_->stop();
}

void VideoView::initSubViewsWithFrame(const gfx::Rect& frame) {
  std::weak_ptr<VideoView> weak = std::static_pointer_cast<VideoView>(shared_from_this());
  // Wraps a lambda that takes the view first into a block holding only a weak pointer; calls
  // arriving after the view is gone are dropped.
  auto with = [weak](auto action) {
    return [weak, action](auto&&... args) {
      if (auto self = weak.lock()) action(*self, args...);
    };
  };

  playerView_ = CBPlayerView::make(frame);
  // A failure is handled as the end of the video; the message is not used.
  playerView_->setFailBlock(with([](VideoView& self, const std::string&) { self.videoPlayerFinished(); }));
  playerView_->setStartBlock(with([](VideoView& self, double current, double duration) {
    self.barView_->setAllTime(duration);
    self.barView_->setCurrentTime(current);
  }));
  // Updates during a drag are dropped so they cannot pull the thumb back. playingCheck hides the
  // big button once playback runs.
  playerView_->setPlayingBlock(with([](VideoView& self, double current, double) {
    if (self.barView_->isDraging()) return;
    self.playingCheck();
    self.barView_->setCurrentTime(current);
  }));
  playerView_->setFinishBlock(with([](VideoView& self) { self.videoPlayerFinished(); }));
  playerView_->setSeekingBlock(with([](VideoView& self, double current) {
    // The order matters: setCurrentTime is ignored while the drag flag is set, so the flag is
    // cleared first.
    self.barView_->setIsDraging(false);
    self.barView_->setCurrentTime(current);
  }));
  playerView_->setPlayerClickBlock(with([](VideoView& self) { self.playerViewClick(); }));
  addSubview(playerView_);
  playerView_->setNeedsLayout();

  if (!mapID_.empty()) {
    // The big button exists only with a non-empty mapID. It is 112.5 points on a pad and 75
    // elsewhere, and starts in the play state over the player's centre.
    double side = videoViewOnPad() ? 112.5 : 75;
    playButView_ = VideoButtonView::make({0, 0, side, side});
    playButView_->setButtonType(3);
    playButView_->setCenter(playerView_->center());
    playButView_->setClickBlock(with([](VideoView& self, unsigned) {
      // Acts on the button's current type.
      self.buttonViewPlayButtonClicked(self.playButView_->buttonType());
    }));
    addSubview(playButView_);
  }

  topView_ = VideoTopView::make(frame);
  setTop(*topView_, 0);
  // Back leaves full screen and restarts the hide timer.
  topView_->setBackBlock(with([](VideoView& self) {
    self.videoToMiniScreen();
    self.resetHideTimer();
  }));
  addSubview(topView_);

  barView_ = VideoToolBarView::make(frame);
  setBottom(*barView_, height(*this));
  barView_->setPlayBlock(with([](VideoView& self, bool selected) { self.barViewPlayButtonClick(selected); }));
  // Dropping the thumb seeks and restarts the hide timer; touching it stops the timer, so the bars
  // stay up during the drag.
  barView_->setSliderDragDoneBlock(with([](VideoView& self, double value) {
    self.playerView_->seekToTime(value);
    self.resetHideTimer();
  }));
  barView_->setSliderDragStartBlock(with([](VideoView& self) { self.timerInvalidate(); }));
  // The direction comes from the bar's full-screen status, not from the frame button's selected
  // flag.
  barView_->setAllScreenBlock(with([](VideoView& self, bool) {
    self.transformWithAllScreen(!self.barView_->allScreenStatus());
    self.resetHideTimer();
  }));
  addSubview(barView_);
}

// The name is whatever follows the last slash, so "a/b/c.mp4" → "c.mp4"; a path without a slash is
// its own name.
void VideoView::setVideoPath(const std::string& path) {
  videoPath_ = path;
  auto slash = path.rfind('/');
  setVideoName(slash == std::string::npos ? path : path.substr(slash + 1));
}

// Shows the big button as download, hides the tool bar and hands the player videoPath_, so the
// player uses the path last set by setVideoPath.
void VideoView::setVideoName(const std::string& name) {
  videoName_ = name;
  if (playButView_) playButView_->setHidden(false);
  barView_->setAlpha(0);
  // No downloaded copy is ever kept, so a downloadable video offers its download and streams.
  if (playButView_) playButView_->setButtonType(0);
  playerView_->setVideoUrl(videoPath_);
}

void VideoView::setSectionName(const std::string& name) { topView_->setSectionName(name); }

// Becoming invisible pauses an unfinished download and any playback.
void VideoView::setViewIsVisible(bool visible) {
  viewIsVisible_ = visible;
  if (visible) return;
  if (playButView_ && playButView_->progress() < 1 && playButView_->buttonType() == 1) pauseDownload();
  pausePlayVideo();
}

void VideoView::setViewIsCover(bool cover) {
  viewIsCover_ = cover;
  if (cover && playerView_->playState() == videoplayer::kPlaybackStatePlaying) pausePlayVideo();
}

// The same as pressing the big button in the play state.
void VideoView::startPlayVideo() { buttonViewPlayButtonClicked(3); }

// Pausing goes through the tool bar's play button, so its icon, its state and the play block stay
// in step; the bars are then shown without a hide timer.
void VideoView::pausePlayVideo() {
  if (playerView_->playState() != videoplayer::kPlaybackStatePlaying) return;
  barView_->playButtonClicked();
  if (barView_->alpha() == 0) showBarViewWithoutHide();
}

void VideoView::startDownload() {
  if (playButView_) playButView_->setButtonType(1);
}

void VideoView::pauseDownload() {
  if (playButView_) playButView_->setButtonType(2);
}

void VideoView::topAndBarViewShowHide() {
  barView_->showOrHide();
  topView_->showOrHide();
}

// A hidden tool bar needs no timer. Otherwise the timer starts over, and when it fires it acts as
// a tap on the player, which toggles the bars.
void VideoView::resetHideTimer() {
  if (barView_->alpha() == 0) {
    timerInvalidate();
    return;
  }
  timerInvalidate();
  std::weak_ptr<VideoView> weak = std::static_pointer_cast<VideoView>(shared_from_this());
  hideTimer_ = fnd::Timer::scheduled(kVideoViewHideDelay, false, [weak](fnd::Timer&) {
    if (auto self = weak.lock()) self->playerViewClick();
  });
}

void VideoView::timerInvalidate() {
  if (hideTimer_) hideTimer_->invalidate();
  hideTimer_.reset();
}

// While a downloadable video's big button is showing, taps on the player are ignored.
void VideoView::playerViewClick() {
  if (!mapID_.empty() && playButView_ && !playButView_->isHidden()) return;
  topAndBarViewShowHide();
  resetHideTimer();
}

// Callers reach this only with the tool bar at alpha 0, so the toggle shows the bars, and no timer
// is left to hide them again.
void VideoView::showBarViewWithoutHide() {
  topAndBarViewShowHide();
  timerInvalidate();
}

// Uses playback audio while playing and solo ambient when paused; the hide timer runs only while
// playing.
void VideoView::barViewPlayButtonClick(bool selected) {
  ui::AudioSession::sharedInstance().setCategory(selected ? ui::AudioSessionCategory::Playback
                                                          : ui::AudioSessionCategory::SoloAmbient);
  if (selected) resetHideTimer();
  else timerInvalidate();
  playerView_->play();
  if (videoViewOnPad()) playerView_->setNeedsLayout();
}

// Called on every playing update, but acts only while the player really plays.
void VideoView::playingCheck() {
  if (playerView_->playState() != videoplayer::kPlaybackStatePlaying) return;
  if (playButView_) playButView_->setHidden(true);
  barView_->setBtnPlayState(true);
  ui::AudioSession::sharedInstance().setCategory(ui::AudioSessionCategory::Playback);
}

// Type 1 (downloading) becomes 2 (paused), and 0 and 2 start the download as type 1. Type 3 starts
// playback, toggles the bars and goes to full screen. Other types do nothing.
void VideoView::buttonViewPlayButtonClicked(unsigned type) {
  switch (type) {
    case 1:
      if (playButView_) playButView_->setButtonType(2);
      pauseDownload();
      break;
    case 3:
      barView_->playButtonClicked();
      playerViewClick();
      transformAfterClickPlay();
      break;
    case 0:
    case 2: startDownload(); break;
    default: break;
  }
}

void VideoView::transformAfterClickPlay() {
  std::weak_ptr<VideoView> weak = std::static_pointer_cast<VideoView>(shared_from_this());
  auto goAllScreen = [weak] {
    auto self = weak.lock();
    // A video that already ended (an immediate failure) stays small: its end was reported.
    if (!self || !self->barView_->btnPlayState()) return;
    self->barView_->frameButClicked();
  };
  // Full screen follows at once, except on system 8, where it waits 0.2 s on a pad and 0.5 s
  // elsewhere.
  if (!videoViewOnSystem8()) {
    goAllScreen();
    return;
  }
  fnd::mainQueue().after(fnd::Seconds(videoViewOnPad() ? 0.2 : 0.5), goAllScreen);
}

// Full screen rotates the view 90° and scales it to fill the screen, centred on it. For a 320 ×
// 180 view on a 375 × 667 screen, sx = 375 / 180 ≈ 2.08 and sy = 667 / 320 ≈ 2.08; the height
// feeds sx because the turn swaps the axes. Leaving full screen returns to an unscaled view at
// orangeFrame_'s centre.
void VideoView::transformWithAllScreen(bool allScreen) {
  gfx::Rect screen = ui::Screen::main().bounds();
  double sx = 1, sy = 1, angle = 0;
  gfx::Point position = orangeFrame_.center();
  if (allScreen) {
    sx = screen.width() / height(*this);
    sy = screen.height() / width(*this);
    angle = std::numbers::pi / 2;
    position = {screen.width() / 2, screen.height() / 2};
  }
  playerView_->setIsAllScreen(allScreen);
  // Records the latest request, so the completion of an animation it replaced does nothing.
  allScreenTarget_ = allScreen;
  std::weak_ptr<VideoView> weak = std::static_pointer_cast<VideoView>(shared_from_this());
  ui::ViewAnimation::animate(
      fnd::Seconds(0.1), fnd::Seconds(0), ui::ViewAnimationOptionCurveLinear,
      [this, position, angle, sx, sy] {
        // Anchored at the middle so the turn and the scale happen about the view's centre.
        layer()->setAnchorPoint({0.5, 0.5});
        layer()->setPosition(position);
        setTransform(gfx::AffineTransform::rotation(angle).concat(gfx::AffineTransform::scale(sx, sy)));
      },
      [weak, allScreen, sx, sy](bool) {
        auto self = weak.lock();
        if (!self || self->allScreenTarget_ != allScreen) return;
        self->allScreenTransformDone(allScreen, sx, sy);
      });
}

// Runs after the animation. In full screen the subviews are scaled by 1 / sy across and 1 / sx up,
// with the axes swapped by the turn, which undoes the stretch on their contents. The top bar shows
// at once if the tool bar is fully shown. In both directions the parts are laid out again and the
// owner is told.
void VideoView::allScreenTransformDone(bool allScreen, double sx, double sy) {
  if (allScreen) {
    barView_->setAllScreenStatus(true);
    playerView_->setIsAllScreen(true);
    topView_->setAllScreenStatus(true);
    if (barView_->alpha() == 1) topView_->showImmediately();
    for (const auto& subview : subviews()) subview->setTransform(gfx::AffineTransform::scale(1 / sy, 1 / sx));
  } else {
    topView_->hideImmediately();
    barView_->setAllScreenStatus(false);
    topView_->setAllScreenStatus(false);
    playerView_->setIsAllScreen(false);
    for (const auto& subview : subviews()) subview->setTransform(gfx::AffineTransform::identity());
  }
  playerView_->setNeedsLayout();
  topView_->setNeedsLayout();
  barView_->setNeedsLayout();
  if (videoAllScreenBlock_) videoAllScreenBlock_(allScreen);
}

// Clears the full-screen flags at once, before the animation back starts.
void VideoView::videoToMiniScreen() {
  barView_->setAllScreenStatus(false);
  playerView_->setIsAllScreen(false);
  topView_->setAllScreenStatus(false);
  transformWithAllScreen(false);
}

// At the end, the big button returns to play, the bars reset and hide, and the view leaves full
// screen.
void VideoView::videoPlayerFinished() {
  if (playButView_) playButView_->setButtonType(3);
  barView_->playFinished();
  topView_->setAlpha(0);
  barView_->setAlpha(0);
  if (playButView_) playButView_->setHidden(false);
  videoToMiniScreen();
}

// Leaving the foreground pauses playback; if nothing is playing, the bars are shown instead.
void VideoView::appWillResignActive() {
  if (playerView_->playState() == videoplayer::kPlaybackStatePlaying) pausePlayVideo();
  else if (barView_->alpha() == 0) showBarViewWithoutHide();
}

// A 600 × 450 thumbnail taken synchronously, given up after 10 seconds.
std::shared_ptr<gfx::Image> VideoView::imageWithMediaURL(const std::string& url) {
  return videoplayer::movieThumbnail(url, {600, 450}, kVideoViewThumbnailTimeout);
}

// Asks for a thumbnail at the view's size; the image reaches movieImage only if the view is still
// alive.
void VideoView::getMovieImageWithPath(const std::string& path) {
  std::weak_ptr<VideoView> weak = std::static_pointer_cast<VideoView>(shared_from_this());
  videoplayer::movieThumbnailAsync(path, size(*this), kVideoViewThumbnailTimeout,
                                   [weak](std::shared_ptr<gfx::Image> image) {
                                     if (auto self = weak.lock()) self->movieImage(std::move(image));
                                   });
}

void VideoView::movieImage(std::shared_ptr<gfx::Image> /*image*/) {}
