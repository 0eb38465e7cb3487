#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "gfx/Geometry.h"
#include "ui/GestureRecognizer.h"
#include "ui/View.h"

namespace ui {
class Window;
}  // namespace ui

// Lays a view over the whole topmost window (the key window when there is none) as a
// pop-up: a black dim layer behind it, the view centred or at a fixed origin, brought in
// and taken out by one of four animations. A tap outside the view closes it unless that is
// switched off. The container shows in a window of its own at alert level, so whatever the
// app shows later stays behind it. One container per pop-up: configure it, pop once; it
// removes itself, and its window, when the pop-up has gone.
class SimPopKit : public ui::View, public ui::GestureRecognizerDelegate {
 public:
  enum AnimateType : int { kNone = 0, kScale = 1, kGrowDown = 2, kGrowUp = 3, kFade = 4 };
  // In either coordinate of contentOrigin: centre the content.
  static constexpr double kCentred = std::numeric_limits<double>::max();
  static constexpr double kScaleDuration = 0.15;
  static constexpr double kDuration = 0.3;

  static std::shared_ptr<SimPopKit> init();
  static std::shared_ptr<SimPopKit> initWithFrame(const gfx::Rect& frame);
  explicit SimPopKit(const gfx::Rect& frame);
  ~SimPopKit() override;

  const std::shared_ptr<ui::View>& backgroudView() const { return backgroudView_; }
  // Applied on the next pop.
  double backgroudAlpha() const { return backgroudAlpha_; }
  void setBackgroudAlpha(double alpha) { backgroudAlpha_ = alpha; }
  // Empty: the whole container.
  const gfx::Rect& backgroudMaskFrame() const { return backgroudMaskFrame_; }
  void setBackgroudMaskFrame(const gfx::Rect& frame) { backgroudMaskFrame_ = frame; }
  bool bTapDismiss() const { return tapDismiss_; }
  void setBTapDismiss(bool dismiss) { tapDismiss_ = dismiss; }
  // Taps on the content close the pop-up as well.
  bool bInnerTapDismiss() const { return innerTapDismiss_; }
  void setBInnerTapDismiss(bool dismiss) { innerTapDismiss_ = dismiss; }
  const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
  gfx::Point contentOrigin() const { return contentOrigin_; }
  void setContentOrigin(gfx::Point origin) { contentOrigin_ = origin; }
  // Runs once, when the pop-up has gone.
  const std::function<void()>& dismissBlock() const { return dismissBlock_; }
  void setDismissBlock(std::function<void()> block) { dismissBlock_ = std::move(block); }
  int animateType() const { return animateType_; }

  void popView(std::shared_ptr<ui::View> view, int animateType);
  // Animated only for the four animated types; the others go at once.
  void dismiss(bool animated);
  void finishPop();
  void tappedCancel();
  // Closes at once, as finishPop does, every pop-up on screen but those whose content is
  // one of `keptContents`: the app's root clears what a parent left open when her sign-in
  // ends, keeping only what speaks of the app itself.
  static void dismissAllExcept(const std::vector<std::shared_ptr<ui::View>>& keptContents);

  bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;
  void didMoveToWindow() override;
  std::string className() const override { return "SimPopKit"; }

 private:
  void setUp();

  std::shared_ptr<ui::View> backgroudView_;
  double backgroudAlpha_ = 0.3;
  gfx::Rect backgroudMaskFrame_;
  bool tapDismiss_ = true;
  bool innerTapDismiss_ = false;
  std::shared_ptr<ui::View> contentView_;
  gfx::Point contentOrigin_{kCentred, kCentred};
  std::function<void()> dismissBlock_;
  int animateType_ = kNone;
  // Shown while the container is in it; kept alive meanwhile by the list of pop-up windows
  // on screen (SimPopKit.cpp), which holds the container in turn.
  std::weak_ptr<ui::Window> window_;
};
