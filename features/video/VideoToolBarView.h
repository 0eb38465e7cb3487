#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "ui/View.h"

namespace gfx {
class Image;
}
namespace ui {
class Button;
class Label;
class Slider;
}

// The video's tool bar, 44 high: play/pause, "mm:ss/mm:ss", a seek slider and the full-screen
// switch. It reports the user's actions through blocks and leaves the decisions to its owner.
//
// While the user drags the slider, position updates are ignored and the text follows the
// thumb; the drag ends only when the owner reports the seek done (`setIsDraging(false)`),
// so a position from before the seek cannot pull the thumb back.
class VideoToolBarView : public ui::View {
 public:
  static std::shared_ptr<VideoToolBarView> make(const gfx::Rect& frame);
  // Use make(); the bare constructor leaves the view empty.
  explicit VideoToolBarView(const gfx::Rect& frame);

  const std::shared_ptr<ui::View>& backView() const { return backView_; }
  const std::shared_ptr<ui::Button>& playBut() const { return playBut_; }
  const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
  const std::shared_ptr<ui::Slider>& slider() const { return slider_; }
  const std::shared_ptr<ui::Button>& frameBut() const { return frameBut_; }

  void setPlayBlock(std::function<void(bool selected)> block) { playBlock_ = std::move(block); }
  void setAllScreenBlock(std::function<void(bool selected)> block) { allScreenBlock_ = std::move(block); }
  void setSliderDragStartBlock(std::function<void()> block) { sliderDragStartBlock_ = std::move(block); }
  void setSliderDragDoneBlock(std::function<void(double value)> block) { sliderDragDoneBlock_ = std::move(block); }

  bool allScreenStatus() const { return allScreenStatus_; }
  void setAllScreenStatus(bool status) { allScreenStatus_ = status; }
  double currentTime() const { return currentTime_; }
  void setCurrentTime(double seconds);
  double allTime() const { return allTime_; }
  void setAllTime(double seconds);
  bool btnPlayState() const { return btnPlayState_; }
  void setBtnPlayState(bool playing);
  bool isDraging() const { return isDraging_; }
  void setIsDraging(bool dragging) { isDraging_ = dragging; }
  double sliderMiniWidth() const;

  void playButtonClicked();
  void changePlayButtonSelected(bool selected);
  void frameButClicked();
  void playFinished();
  void dragSlideStart();
  void dragSlideValueChanged();
  void dragSlideDone();
  void showOrHide();
  void showInSuperView();
  void hideFromSuper();
  void refreshProgress(int current, int total);

  // A transparent image of `size` at the screen's scale with an ellipse of `color` filling it.
  static std::shared_ptr<gfx::Image> getImageFromColor(gfx::Color color, gfx::Size size);
  // {"hour", "minute", "second"} of a count of seconds.
  static std::map<std::string, int> convertSecond2HourMinuteSecond(int seconds);
  // The prefix, then minutes and seconds as "mm:ss"; the hours are not written.
  static std::string getTimeString(const std::map<std::string, int>& time, const std::string& prefix);
  // Seconds as the 32-bit whole number the time text takes: cut toward zero, NaN reading 0,
  // and kept within 0 … 2^31 − 1 (casting a value outside that range is undefined).
  static int wholeSeconds(double seconds);

  void layoutSubviews() override;
  std::string className() const override { return "VideoToolBarView"; }

 private:
  // Subviews join once the view is shared: adding one needs the parent's shared_from_this.
  void initSubviews(const gfx::Rect& frame);
  void setPlayButtonImages(const std::string& name);
  void setFrameButtonImage(const std::string& name);

  std::shared_ptr<ui::View> backView_;
  std::shared_ptr<ui::Button> playBut_;
  std::shared_ptr<ui::Label> timeLabel_;
  std::shared_ptr<ui::Slider> slider_;
  std::shared_ptr<ui::Button> frameBut_;
  std::function<void(bool)> playBlock_;
  std::function<void(bool)> allScreenBlock_;
  std::function<void()> sliderDragStartBlock_;
  std::function<void(double)> sliderDragDoneBlock_;
  bool allScreenStatus_ = false;
  double currentTime_ = 0;
  double allTime_ = 0;
  bool btnPlayState_ = false;
  bool isDraging_ = false;
};
