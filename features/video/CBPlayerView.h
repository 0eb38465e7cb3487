#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fnd/NotificationCenter.h"
#include "gfx/Geometry.h"
#include "ui/View.h"

namespace ui {
class Control;
}
namespace videoplayer {
class VideoPlayer;
}

// The app's view over the process's one video player. It shows the player's surface,
// turns the player's notifications into block calls and its error codes into texts.
//
// The player may post from its own threads; every block call is handed to the main queue,
// where the alternation flag is read and changed too. All player views share one player,
// so only the view the surface was last moved into (the newest one) acts on its posts and
// stops it: an older view still kept alive, by a timer or an animation of its owner, can
// neither run its blocks for the next video nor stop it.
class CBPlayerView : public ui::View {
 public:
  using TimesBlock = std::function<void(double current, double duration)>;

  // Made shared at once: the notification observers hold the view weakly.
  static std::shared_ptr<CBPlayerView> make(const gfx::Rect& frame);
  // Use make(); the bare constructor leaves the view empty.
  explicit CBPlayerView(const gfx::Rect& frame);

  const std::string& videoUrl() const { return videoUrl_; }
  void setVideoUrl(const std::string& url);
  bool isAllScreen() const { return isAllScreen_; }
  void setIsAllScreen(bool allScreen) { isAllScreen_ = allScreen; }
  // The player's state, read afresh: 0 and 3 prepare anew, 1 playing, 2 paused, 4 preparing.
  int playState();
  const gfx::Rect& orangeFrame() const { return orangeFrame_; }
  const std::shared_ptr<ui::Control>& tapView() const { return tapView_; }
  bool goBlock() const { return goBlock_; }

  void setStartBlock(TimesBlock block) { startBlock_ = std::move(block); }
  void setPlayingBlock(TimesBlock block) { playingBlock_ = std::move(block); }
  void setFinishBlock(std::function<void()> block) { finishBlock_ = std::move(block); }
  void setSeekingBlock(std::function<void(double current)> block) { seekingBlock_ = std::move(block); }
  void setFailBlock(std::function<void(const std::string& text)> block) { failBlock_ = std::move(block); }
  void setPlayerClickBlock(std::function<void()> block) { playerClickBlock_ = std::move(block); }

  void play();
  // The play/pause toggle by the player's state.
  void playButClicked();
  // Stops the shared player while this view owns its surface.
  void stop();
  void seekToTime(double seconds);
  static std::string getErrorMessageWithCode(long code);
  void tapViewClicked();
  // True while this view is the one the player's surface was last moved into.
  bool ownsPlayer() const;

  void layoutSubviews() override;
  std::string className() const override { return "CBPlayerView"; }

 private:
  // Subviews join once the view is shared: adding one needs the parent's shared_from_this.
  void initSubviews(const gfx::Rect& frame);
  void observePlayer();
  // Runs `handler` on the main queue, if this view is still there and owns the player.
  void onMain(std::function<void(CBPlayerView&)> handler);
  void onCurrentPosition();

  // Shared, not borrowed: a view may go after the process's own reference has gone (at
  // exit, or once another player was installed), and stopping then must reach a live player.
  std::shared_ptr<videoplayer::VideoPlayer> player_;
  std::string videoUrl_;
  bool isAllScreen_ = false;
  int playState_ = 0;
  gfx::Rect orangeFrame_;
  std::shared_ptr<ui::Control> tapView_;
  bool goBlock_ = false;
  TimesBlock startBlock_;
  TimesBlock playingBlock_;
  std::function<void()> finishBlock_;
  std::function<void(double)> seekingBlock_;
  std::function<void(const std::string&)> failBlock_;
  std::function<void()> playerClickBlock_;
  std::vector<fnd::ObserverToken> observers_;
};
