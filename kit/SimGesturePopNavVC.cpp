/*
 * Replaces the edge back gesture with a pan over the whole view. viewDidLoad creates the pan,
 * routes it to handleNavigationTransition, and makes this object the delegate of the stack, the
 * pan and the edge recognizer; the delegate answers decide when the pan may start and which
 * touches it sees. Push, pop to the root and setViewControllers switch the pan off before acting,
 * and didShowViewController switches it back on, so a drag can't start a transition while one of
 * these is still running.
 */
#include "kit/SimGesturePopNavVC.h"

#include <cmath>
#include <numbers>

#include "core/util/ViewController+SimDragNavVC.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/View.h"

void SimGesturePopNavVC::viewDidLoad() {
  SimNavController::viewDidLoad();
  // Being its own stack delegate is what brings didShowViewController, the only place the pan is
  // switched back on.
  setDelegate(sharedAs<SimGesturePopNavVC>());
  std::weak_ptr<SimGesturePopNavVC> weakSelf = sharedAs<SimGesturePopNavVC>();
  panRecognizer_ = std::make_shared<ui::PanGestureRecognizer>();
  panRecognizer_->addTarget(
      std::weak_ptr<const void>(weakSelf),
      [weakSelf](ui::GestureRecognizer& r) { if (auto nav = weakSelf.lock()) nav->handleNavigationTransition(r); },
      kTransitionActionName);
  panRecognizer_->setDelegate(weakSelf);
  view()->addGestureRecognizer(panRecognizer_);
  const auto& edge = interactivePopGestureRecognizer();
  edge->setEnabled(false);
  edge->setDelegate(weakSelf);
  // Even when enabled, the edge recognizer can only succeed after the pan has failed.
  edge->requireGestureRecognizerToFail(panRecognizer_);
}

void SimGesturePopNavVC::disableBackGestures() {
  interactivePopGestureRecognizer()->setEnabled(false);
  if (panRecognizer_) panRecognizer_->setEnabled(false);
}

void SimGesturePopNavVC::pushViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated) {
  disableBackGestures();
  SimNavController::pushViewController(controller, animated);
}

std::vector<std::shared_ptr<ui::ViewController>> SimGesturePopNavVC::popToRootViewController(bool animated) {
  disableBackGestures();
  return SimNavController::popToRootViewController(animated);
}

void SimGesturePopNavVC::setViewControllers(std::vector<std::shared_ptr<ui::ViewController>> controllers,
                                            bool animated) {
  disableBackGestures();
  SimNavController::setViewControllers(std::move(controllers), animated);
}

void SimGesturePopNavVC::didShowViewController(ui::NavigationController&, ui::ViewController&, bool) {
  interactivePopGestureRecognizer()->setEnabled(false);
  if (panRecognizer_) panRecognizer_->setEnabled(true);
}

bool SimGesturePopNavVC::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
  // With fewer than two screens there is nothing to pop, so no recognizer using this delegate
  // begins.
  if (viewControllers().size() < 2) return false;
  if (auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer)) {
    // Velocity (100, 100) gives 45°, which begins; (25, 26) gives 46.1°, which is refused. x
    // velocity 0 with any y velocity gives 90°.
    gfx::Point v = pan->velocityInView(pan->view().get());
    if (v.x < 0) return false;
    // A purely vertical move is 90°; a pan without velocity is NaN and begins.
    if (std::fabs(std::atan(v.y / v.x)) * 180 / std::numbers::pi > 45) return false;
  }
  return true;
}

bool SimGesturePopNavVC::shouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer,
                                                       ui::GestureRecognizer& other) {
  auto top = topViewController();
  if (&recognizer != panRecognizer_.get() || !top) return false;
  return shouldRecognizeSimultaneouslyWithGestureRecognizer(*top, other);
}

bool SimGesturePopNavVC::shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) {
  auto top = topViewController();
  // Recognizers other than the pan get every touch; for the pan, the top screen's
  // shouldBeginDragGesture decides.
  if (&recognizer != panRecognizer_.get() || !top) return true;
  return shouldBeginDragGesture(*top, recognizer, touch);
}
