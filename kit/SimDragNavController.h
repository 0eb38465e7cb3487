#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "kit/SimNavController.h"
#include "ui/GestureRecognizer.h"

namespace gfx {
class Image;
}  // namespace gfx
namespace ui {
class ImageView;
class PanGestureRecognizer;
}  // namespace ui

// A navigation controller whose transitions are made of pictures: each push takes a picture
// of the screen being covered, and going back shows that picture behind the current screen,
// a little shrunk and darkened, while the current screen slides off to the right. A pan
// anywhere on the screen drags it; let go more than kPopDistance to the right and the
// screen goes back, otherwise it slides back into place.
//
// The page that moves is the view of the tab bar controller holding the stack, or this
// controller's view. screenShotsList holds one picture per controller below the top; a
// controller whose picture could not be taken (a view of no size) gets an empty one, so the
// list always lines up with the stack.
class SimDragNavController : public SimNavController,
                             public ui::GestureRecognizerDelegate,
                             public ui::NavigationControllerDelegate {
 public:
  static constexpr double kPopDistance = 60;
  static constexpr double kLongFinish = 0.4;
  static constexpr double kMinScale = 0.9;
  static constexpr double kMaxMaskAlpha = 0.6;

  using SimNavController::SimNavController;

  const std::vector<std::shared_ptr<const gfx::Image>>& screenShotsList() const { return screenShotsList_; }
  // The drag pan; made when the second controller is pushed.
  const std::shared_ptr<ui::PanGestureRecognizer>& recognizer() const { return recognizer_; }
  bool isMoving() const { return isMoving_; }

  void viewDidLoad() override;
  void pushViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated) override;
  std::shared_ptr<ui::ViewController> popViewController(bool animated) override;
  std::vector<std::shared_ptr<ui::ViewController>> popToViewController(const ui::ViewController* controller,
                                                                       bool animated) override;
  std::vector<std::shared_ptr<ui::ViewController>> popToRootViewController(bool animated) override;
  void setViewControllers(std::vector<std::shared_ptr<ui::ViewController>> controllers, bool animated) override;

  // The steps of a transition, callable on their own.
  void doPushViewController(const std::shared_ptr<ui::ViewController>& controller);
  std::vector<std::shared_ptr<ui::ViewController>> doPopViewToController(const ui::ViewController* controller,
                                                                         bool animated);
  void prepareForDrag();
  // The page at x (kept within the view's width), the picture behind it scaled and
  // darkened to match.
  void moveViewWithX(double x);
  // Slides the page to x: 0.4 s from half the width or more, proportionally less below it.
  void finishDragWith(double x, std::function<void()> completion);
  void finishDrag();
  // A picture of the view as it shows now; null when none can be made.
  static std::shared_ptr<const gfx::Image> capture(const ui::View& view);

  void willShowViewController(ui::NavigationController&, ui::ViewController&, bool animated) override;
  bool shouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer, ui::GestureRecognizer& other) override;
  bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

 private:
  // The tab bar controller's view, or this controller's.
  std::shared_ptr<ui::View> pageView();
  void panGestureReceive(ui::GestureRecognizer& recognizer);

  std::vector<std::shared_ptr<const gfx::Image>> screenShotsList_;
  std::shared_ptr<ui::PanGestureRecognizer> recognizer_;
  gfx::Point startTouch_;
  bool isMoving_ = false;
  bool isTabShowChanged_ = false;
  std::shared_ptr<ui::View> backgroundView_;
  std::shared_ptr<ui::View> blackMask_;
  std::shared_ptr<ui::ImageView> lastScreenShotView_;
  std::shared_ptr<ui::View> curScreenShotView_;
  std::shared_ptr<ui::View> disableActionView_;
};
