/*
 * Builds a view over the shared video player and routes the player's notifications to the owner's
 * blocks. make() shares the view, moves the player's surface into it and records it as the surface
 * owner, and only then subscribes. Each subscription copies the payload and hops to the main
 * queue. There it runs its handler only if the view still lives and still owns the surface. Stop
 * and layout consult that ownership too, so only the newest view drives the player. Position posts
 * reach the playing block on alternate calls through the goBlock_ flag.
 */
#include "features/video/CBPlayerView.h"

#include <nlohmann/json.hpp>

#include "core/util/View+SimCategory.h"
#include "fnd/MainThread.h"
#include "fnd/RunLoop.h"
#include "ui/Control.h"
#include "ui/Screen.h"
#include "videoplayer/VideoPlayer.h"

namespace {

// The player view the surface was last moved into. Main thread only.
std::weak_ptr<const CBPlayerView>& cbPlayerSurfaceOwner() {
  // Weak, so recording a view as owner never keeps it alive; once the newest view goes, no view
  // owns the player.
  static std::weak_ptr<const CBPlayerView> owner;
  return owner;
}

}  // namespace

std::shared_ptr<CBPlayerView> CBPlayerView::make(const gfx::Rect& frame) {
  auto view = std::make_shared<CBPlayerView>(frame);
  view->initSubviews(frame);
  // Set before observing, so every post handled from now on already sees this view as owner and
  // every older view stops acting.
  cbPlayerSurfaceOwner() = view;
  view->observePlayer();
  return view;
}

CBPlayerView::CBPlayerView(const gfx::Rect& frame)
    : ui::View(frame), player_(videoplayer::VideoPlayer::shared()), orangeFrame_(frame) {}

void CBPlayerView::initSubviews(const gfx::Rect& frame) {
  setBackgroundColor(gfx::Color::clear());
  gfx::Rect inside{0, 0, frame.width(), frame.height()};
  auto surface = player_->view();
  surface->setFrame(inside);
  addSubview(surface);
  tapView_ = std::make_shared<ui::Control>(inside);
  tapView_->setBackgroundColor(gfx::Color::clear());
  addSubview(tapView_);
}

void CBPlayerView::observePlayer() {
  // Captured weakly by every handler below so the stored closures never keep the view alive.
  std::weak_ptr<CBPlayerView> weak = std::static_pointer_cast<CBPlayerView>(shared_from_this());
  tapView_->addTarget(weak, [weak](ui::Control&, const ui::Event*) {
    if (auto self = weak.lock()) self->tapViewClicked();
  }, ui::ControlEventTouchUpInside);

  auto& center = fnd::NotificationCenter::defaultCenter();
  auto observe = [&](const char* name, std::function<void(CBPlayerView&, const fnd::Notification&)> handler) {
    observers_.push_back(center.addObserver(name, nullptr, [weak, handler](const fnd::Notification& note) {
      fnd::Json userInfo = note.userInfo;
      // userInfo is copied out of the posting thread's note; the handler later gets a rebuilt
      // notification carrying that copy with no name or object.
      fnd::mainQueue().async([weak, handler, userInfo] {
        auto self = weak.lock();
        if (!self || !self->ownsPlayer()) return;
        handler(*self, fnd::Notification{{}, nullptr, userInfo});
      });
    }));
  };
  observe(videoplayer::kPreparedNotification, [](CBPlayerView& self, const fnd::Notification&) {
    if (self.startBlock_) self.startBlock_(self.player_->currentTime(), self.player_->duration());
  });
  observe(videoplayer::kPlaybackCompletedNotification, [](CBPlayerView& self, const fnd::Notification&) {
    if (self.finishBlock_) self.finishBlock_();
  });
  observe(videoplayer::kSeekCompletedNotification, [](CBPlayerView& self, const fnd::Notification&) {
    if (self.seekingBlock_) self.seekingBlock_(self.player_->currentTime());
  });
  observe(videoplayer::kErrorNotification, [](CBPlayerView& self, const fnd::Notification& note) {
    // A missing or non-object payload, or one without a code, gives 0, which reads as the generic
    // "播放错误".
    long code = note.userInfo.is_object() ? note.userInfo.value("code", 0L) : 0L;
    if (self.failBlock_) self.failBlock_(getErrorMessageWithCode(code));
  });
  observe(videoplayer::kCurrentPositionNotification,
          [](CBPlayerView& self, const fnd::Notification&) { self.onCurrentPosition(); });
}

bool CBPlayerView::ownsPlayer() const { return cbPlayerSurfaceOwner().lock().get() == this; }

void CBPlayerView::setVideoUrl(const std::string& url) {
  videoUrl_ = url;
  player_->setContentString(url);
}

int CBPlayerView::playState() {
  playState_ = player_->playbackState();
  return playState_;
}

void CBPlayerView::play() { playButClicked(); }

void CBPlayerView::playButClicked() {
  FND_ASSERT_MAIN_THREAD();
  // Without an address the player is not touched at all; the fail block gets code 301's text.
  if (videoUrl_.empty()) {
    if (failBlock_) failBlock_(getErrorMessageWithCode(301));
    return;
  }
  switch (playState()) {
    case videoplayer::kPlaybackStatePlaying: player_->pause(); break;
    case videoplayer::kPlaybackStatePaused: player_->play(); break;
    case videoplayer::kPlaybackStateStopped:
    // Stopped and ended both start over: autoplay is turned on first, then the player prepares.
    case videoplayer::kPlaybackStateEnded:
      player_->setShouldAutoplay(true);
      player_->prepareToPlay();
      break;
    default: break;  // an open is under way; a second one would open the input twice
  }
}

void CBPlayerView::stop() {
  if (ownsPlayer()) player_->stop();
}

void CBPlayerView::seekToTime(double seconds) { player_->seekTo(seconds); }

std::string CBPlayerView::getErrorMessageWithCode(long code) {
  switch (code) {
    case 301: return "无视频地址";
    case 302: return "无效视频文件地址";
    case 303: return "视频编码格式不支持";
    case 304: return "显示初始化失败";
    case 305: return "网络视频IO错误";
    case 513: return "参数错误";
    default: return "播放错误";
  }
}

void CBPlayerView::tapViewClicked() {
  if (playerClickBlock_) playerClickBlock_();
}

// Runs the playing block on every second position post: the first post only arms goBlock_, the
// next runs the block and disarms it. With no block set, an armed flag stays armed, so the first
// post after a block is set runs it at once.
void CBPlayerView::onCurrentPosition() {
  double current = player_->currentTime();
  double duration = player_->duration();
  if (!goBlock_) {
    goBlock_ = true;
    return;
  }
  if (!playingBlock_) return;
  goBlock_ = false;
  playingBlock_(current, duration);
}

void CBPlayerView::layoutSubviews() {
  ui::View::layoutSubviews();
  if (!isAllScreen_) {
    setFrame(orangeFrame_);
    // Only the owner resizes the surface; an older view leaves the newer one's surface where it
    // is.
    if (ownsPlayer()) player_->view()->setFrame(orangeFrame_);
    tapView_->setFrame(orangeFrame_);
    return;
  }
  // The owner counter-scales this view inside its turned self, and a transformed layer
  // keeps its size in its bounds: the landscape size goes there.
  gfx::Rect screen = ui::Screen::main().bounds();
  // Width and height swap: on a 320 × 568 screen the bounds become 568 × 320.
  setBounds({0, 0, screen.height(), screen.width()});
  setOrigin(*this, {0, 0});
  gfx::Rect landscape{orangeFrame_.x(), orangeFrame_.y(), screen.height(), screen.width()};
  if (ownsPlayer()) player_->view()->setFrame(landscape);
  tapView_->setFrame(landscape);
}
