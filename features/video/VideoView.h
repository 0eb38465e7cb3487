#pragma once
#include <functional>
#include <memory>
#include <string>

#include "fnd/NotificationCenter.h"
#include "gfx/Geometry.h"
#include "ui/View.h"

namespace fnd {
class Timer;
}
namespace gfx {
class Image;
}
class CBPlayerView;
class VideoButtonView;
class VideoTopView;
class VideoToolBarView;

// The inline video view: the player with a top bar, a tool bar and, for downloadable
// videos, the big play/download button. It hides the bars after 5 seconds without a touch,
// goes full screen by turning and stretching itself a quarter turn over the screen, and
// tells its owner when it has entered (YES) or left (NO) full screen.
//
// Timer and animation completions hold the view weakly. Only the completion of the last
// requested screen mode reports it, and a video that ended before it went full screen stays
// small, so the owner's last report is NO whatever order an early failure comes in.
class VideoView : public ui::View {
 public:
  static std::shared_ptr<VideoView> make(const gfx::Rect& frame, const std::string& mapID = {});
  VideoView(const gfx::Rect& frame, const std::string& mapID);
  ~VideoView() override;

  const std::string& mapID() const { return mapID_; }
  const std::string& videoPath() const { return videoPath_; }
  void setVideoPath(const std::string& path);
  const std::string& videoName() const { return videoName_; }
  void setVideoName(const std::string& name);
  void setSectionName(const std::string& name);
  void setVideoAllScreenBlock(std::function<void(bool allScreen)> block) { videoAllScreenBlock_ = std::move(block); }

  const std::shared_ptr<CBPlayerView>& playerView() const { return playerView_; }
  const std::shared_ptr<VideoButtonView>& playButView() const { return playButView_; }
  const std::shared_ptr<VideoTopView>& topView() const { return topView_; }
  const std::shared_ptr<VideoToolBarView>& barView() const { return barView_; }
  const std::shared_ptr<fnd::Timer>& hideTimer() const { return hideTimer_; }
  const gfx::Rect& orangeFrame() const { return orangeFrame_; }

  bool viewIsVisible() const { return viewIsVisible_; }
  void setViewIsVisible(bool visible);
  bool viewIsCover() const { return viewIsCover_; }
  void setViewIsCover(bool cover);

  void startPlayVideo();
  void pausePlayVideo();
  // Switch the big button's state only: no download transfer exists.
  void startDownload();
  void pauseDownload();

  void playerViewClick();
  void resetHideTimer();
  void timerInvalidate();
  void transformWithAllScreen(bool allScreen);
  void videoToMiniScreen();
  void videoPlayerFinished();
  void appWillResignActive();

  // A movie's first frame within 600 × 450; null when none can be made in time.
  static std::shared_ptr<gfx::Image> imageWithMediaURL(const std::string& url);
  // The same within the view's size, handed to movieImage() on the main queue later.
  void getMovieImageWithPath(const std::string& path);
  // Does nothing here; a subclass takes the picture.
  virtual void movieImage(std::shared_ptr<gfx::Image> image);

  std::string className() const override { return "VideoView"; }

 private:
  void initSubViewsWithFrame(const gfx::Rect& frame);
  void topAndBarViewShowHide();
  void showBarViewWithoutHide();
  void barViewPlayButtonClick(bool selected);
  void playingCheck();
  void buttonViewPlayButtonClicked(unsigned type);
  void transformAfterClickPlay();
  void allScreenTransformDone(bool allScreen, double sx, double sy);

  std::string mapID_;
  std::string videoPath_;
  std::string videoName_;
  std::function<void(bool)> videoAllScreenBlock_;
  std::shared_ptr<CBPlayerView> playerView_;
  std::shared_ptr<VideoButtonView> playButView_;
  std::shared_ptr<VideoTopView> topView_;
  std::shared_ptr<VideoToolBarView> barView_;
  std::shared_ptr<fnd::Timer> hideTimer_;
  gfx::Rect orangeFrame_;
  bool viewIsVisible_ = false;
  bool viewIsCover_ = false;
  // The screen mode asked for last; an older transform's completion reports nothing.
  bool allScreenTarget_ = false;
  fnd::ObserverToken resignObserver_;
};
