#pragma once
#include <cstdint>
#include <memory>

#include "gfx/Geometry.h"

namespace ui {

class PopoverController;
class View;
class ViewController;

// Held weakly. Told only of what the user does: a dismissal by code reports nothing.
class PopoverControllerDelegate {
 public:
  virtual ~PopoverControllerDelegate() = default;
  // Asked when the user taps outside the popover; false keeps it up.
  virtual bool popoverControllerShouldDismissPopover(PopoverController&) { return true; }
  // After a tap outside has closed the popover and its fade has ended.
  virtual void popoverControllerDidDismissPopover(PopoverController&) {}
};

// A controller's view in a rounded box that hangs from a rectangle of a host view, its
// arrow pointing up at the middle of the rectangle's bottom edge. The box is
// kContentSize, centred under the arrow but kept kScreenMargin inside the window, and made
// shorter where the window ends. It sits over the whole window: a touch anywhere outside
// the box closes it (the delegate may refuse). It fades in and out over kFadeDuration;
// the content hears appearance callbacks as a presented controller does. On screen the
// popover belongs to its overlay: the window holds the backdrop, and the backdrop holds
// the controller, so an overlay is never left without the object that can close it, and
// a window that goes takes its popover along. Main thread only.
class PopoverController : public std::enable_shared_from_this<PopoverController> {
 public:
  static constexpr double kArrowHeight = 13;
  static constexpr double kArrowHalfWidth = 13;
  static constexpr double kCornerRadius = 8;
  static constexpr double kScreenMargin = 10;
  static constexpr double kFadeDuration = 0.2;
  static constexpr gfx::Size kContentSize{320, 480};

  explicit PopoverController(std::shared_ptr<ViewController> content);
  ~PopoverController();

  const std::shared_ptr<ViewController>& contentViewController() const { return content_; }
  std::shared_ptr<PopoverControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PopoverControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  // `rect` is in `view`'s coordinates; a view outside any window, or a popover already
  // up, shows nothing.
  void presentPopoverFromRect(const gfx::Rect& rect, View& view, bool animated);
  void dismissPopover(bool animated);
  bool isPopoverVisible() const { return visible_; }
  // Dismisses every popover on screen without animation (reporting nothing, as any
  // dismissal by code), for an app that must clear its screen at once.
  static void dismissAllPopovers();

  // While shown: the box with its arrow, in window coordinates, and the full-window layer
  // under it that catches touches outside.
  const std::shared_ptr<View>& popoverView() const { return popoverView_; }
  std::shared_ptr<View> backdropView() const { return backdrop_.lock(); }

 private:
  void backdropTouched();
  void finishDismissal(std::uint64_t showing, bool byUser);

  std::shared_ptr<ViewController> content_;
  std::weak_ptr<PopoverControllerDelegate> delegate_;
  // Weak: the backdrop owns this controller while it is on screen.
  std::weak_ptr<View> backdrop_;
  std::shared_ptr<View> popoverView_;
  // Counts showings, so that the end of an old fade does not take down a newer showing.
  std::uint64_t showing_ = 0;
  bool visible_ = false;
};

}  // namespace ui
