/*
 * Implements picture-based navigation transitions. Each push stores a picture of the page being
 * covered. Each pop trims the stored pictures so one stays per controller below the top. A
 * transition runs as prepareForDrag (background, mask and moving view), moveViewWithX (position,
 * scale, darkening) and finishDragWith (animated slide), ending in finishDrag, which tears the
 * views down. The pan recognizer drives the same steps from touches. It is made and attached when
 * the stack grows from one controller to two, and removed when a pop leaves one.
 */
#include "kit/SimDragNavController.h"

#include <algorithm>
#include <cmath>

#include "core/util/Image+SimCategory.h"
#include "core/util/View+SimCategory.h"
#include "core/util/ViewController+SimDragNavVC.h"
#include "gfx/Image.h"
#include "ui/ImageView.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/TabBarController.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

// A view with empty bounds yields null; callers store an empty image instead.
std::shared_ptr<const gfx::Image> SimDragNavController::capture(const ui::View& view) {
  if (view.bounds().size.isEmpty()) return nullptr;
  return imageFromView(view);
}

void SimDragNavController::viewDidLoad() {
  SimNavController::viewDidLoad();
  // Becomes its own navigation delegate, so willShowViewController runs on every transition.
  setDelegate(sharedAs<SimDragNavController>());
}

std::shared_ptr<ui::View> SimDragNavController::pageView() {
  if (auto tabs = tabBarController()) return tabs->view();
  return view();
}

void SimDragNavController::pushViewController(const std::shared_ptr<ui::ViewController>& controller,
                                              bool animated) {
  // A null controller is ignored and leaves the stack and pictures unchanged.
  if (!controller) return;
  if (!viewControllers().empty()) {
    // The covered page's picture is appended before the push, so pictures stay one per controller
    // below the top.
    auto shot = capture(*pageView());
    screenShotsList_.push_back(shot ? shot : gfx::Image::empty());
    // Reached when this push makes the second controller. The recognizer is created once and
    // re-added on later trips back from one controller, because popViewController removes it when
    // one would remain.
    if (viewControllers().size() == 1) {
      if (!recognizer_) {
        // Weak references keep the recognizer, which this controller owns, from holding the
        // controller alive.
        std::weak_ptr<SimDragNavController> weakSelf = sharedAs<SimDragNavController>();
        recognizer_ = std::make_shared<ui::PanGestureRecognizer>();
        recognizer_->addTarget(std::weak_ptr<const void>(weakSelf), [weakSelf](ui::GestureRecognizer& r) {
          if (auto self = weakSelf.lock()) self->panGestureReceive(r);
        });
        recognizer_->setDelegate(weakSelf);
      }
      view()->addGestureRecognizer(recognizer_);
    }
  }
  if (animated) {
    doPushViewController(controller);
  } else {
    SimNavController::pushViewController(controller, false);
    // Clears any drag state left from an unfinished transition.
    finishDrag();
  }
}

void SimDragNavController::doPushViewController(const std::shared_ptr<ui::ViewController>& controller) {
  // Cleared so the page itself moves rather than a picture of it.
  isTabShowChanged_ = false;
  SimNavController::pushViewController(controller, false);
  prepareForDrag();
  // Places the new page at the view's full width, off the right edge, before sliding it to 0. At a
  // 320-point width the distance is 320, at least half, so the slide takes 0.4 s.
  moveViewWithX(width(*curScreenShotView_));
  finishDragWith(0, nullptr);
}

std::vector<std::shared_ptr<ui::ViewController>> SimDragNavController::doPopViewToController(
    const ui::ViewController* controller, bool animated) {
  // Walks down from the top, collecting popped controllers until the target is found. The top
  // itself never counts as a target, so a missing target or the top returns empty and changes
  // nothing.
  const auto& stack = viewControllers();
  std::vector<std::shared_ptr<ui::ViewController>> popped;
  std::size_t targetIndex = stack.size();
  for (std::size_t i = stack.size(); i-- > 0;) {
    if (stack[i].get() == controller && i + 1 < stack.size()) {
      targetIndex = i;
      break;
    }
    popped.push_back(stack[i]);
  }
  if (targetIndex == stack.size()) return {};
  // For stack A, B, C with target A: index 0, and the list is cut to A's picture so prepareForDrag
  // can show it behind the page. The pop_back below then leaves no pictures, matching the single
  // remaining controller.
  if (screenShotsList_.size() > targetIndex + 1) screenShotsList_.resize(targetIndex + 1);
  if (animated) {
    // The page is replaced by a picture taken before the pop, so the base pop happens hidden
    // behind it. The picture then slides right to the view's width.
    isTabShowChanged_ = true;
    prepareForDrag();
    moveViewWithX(0);
    SimNavController::popToViewController(controller, true);
    finishDragWith(width(*view()), nullptr);
  } else {
    finishDrag();
    SimNavController::popToViewController(controller, false);
  }
  if (!screenShotsList_.empty()) screenShotsList_.pop_back();
  return popped;
}

std::shared_ptr<ui::ViewController> SimDragNavController::popViewController(bool animated) {
  const auto& stack = viewControllers();
  if (stack.size() < 2) return SimNavController::popViewController(animated);
  // Leaving a single controller: there is nothing to drag back to, so the pan is detached.
  if (stack.size() == 2 && recognizer_) view()->removeGestureRecognizer(recognizer_.get());
  // Both references are taken before the pop changes the stack.
  auto top = stack.back();
  auto below = stack[stack.size() - 2];
  doPopViewToController(below.get(), animated);
  return top;
}

std::vector<std::shared_ptr<ui::ViewController>> SimDragNavController::popToViewController(
    const ui::ViewController* controller, bool animated) {
  return doPopViewToController(controller, animated);
}

std::vector<std::shared_ptr<ui::ViewController>> SimDragNavController::popToRootViewController(bool animated) {
  if (viewControllers().empty()) return {};
  return doPopViewToController(viewControllers().front().get(), animated);
}

void SimDragNavController::setViewControllers(std::vector<std::shared_ptr<ui::ViewController>> controllers,
                                              bool animated) {
  // The new pictures are built before the base call replaces the stack that old refers to.
  const auto& old = viewControllers();
  std::vector<std::shared_ptr<const gfx::Image>> shots;
  for (std::size_t i = 0; i + 1 < controllers.size(); ++i) {
    auto it = std::find(old.begin(), old.end(), controllers[i]);
    auto oldIndex = static_cast<std::size_t>(it - old.begin());
    bool hadPicture = it != old.end() && oldIndex + 1 < old.size() && oldIndex < screenShotsList_.size();
    // Reuses a controller's old picture only if it was below the top before; every other slot gets
    // an empty image. The list ends one shorter than the new stack.
    shots.push_back(hadPicture ? screenShotsList_[oldIndex] : gfx::Image::empty());
  }
  screenShotsList_ = std::move(shots);
  SimNavController::setViewControllers(std::move(controllers), animated);
}

void SimDragNavController::prepareForDrag() {
  isMoving_ = true;
  auto window = view()->window();
  gfx::Rect windowBounds = window ? window->bounds() : pageView()->bounds();
  // Background, mask and touch-blocking views are made once, sized to the window bounds at the
  // first call.
  if (!backgroundView_) {
    backgroundView_ = std::make_shared<ui::View>(windowBounds);
    backgroundView_->setBackgroundColor(gfx::Color::black());
    blackMask_ = std::make_shared<ui::View>(windowBounds);
    blackMask_->setBackgroundColor(gfx::Color::black());
    backgroundView_->addSubview(blackMask_);
    // Clear but not transparent to touches: it swallows them while a transition runs.
    disableActionView_ = std::make_shared<ui::View>(windowBounds);
    disableActionView_->setBackgroundColor(gfx::Color::clear());
  }
  blackMask_->setAlpha(0);
  if (lastScreenShotView_) lastScreenShotView_->removeFromSuperview();
  // Rebuilt on every call from the last picture, the screen the top would go back to; with no
  // pictures it shows nothing.
  lastScreenShotView_ = std::make_shared<ui::ImageView>(
      screenShotsList_.empty() ? std::shared_ptr<const gfx::Image>() : screenShotsList_.back());
  lastScreenShotView_->setFrame(backgroundView_->bounds());
  backgroundView_->insertSubviewBelow(lastScreenShotView_, blackMask_.get());

  auto page = pageView();
  // During an animated pop, a picture of the page is placed in the window at the page's frame and
  // moved instead of the page.
  if (isTabShowChanged_) {
    auto picture = std::make_shared<ui::ImageView>(capture(*page));
    picture->setFrame(page->frame());
    if (window) window->addSubview(picture);
    curScreenShotView_ = picture;
  } else {
    curScreenShotView_ = page;
  }
  // The background goes directly below the moving view, and the touch-blocking view above
  // everything in that parent.
  if (auto parent = curScreenShotView_->superview()) {
    parent->insertSubviewBelow(backgroundView_, curScreenShotView_.get());
    parent->addSubview(disableActionView_);
  }
}

void SimDragNavController::moveViewWithX(double x) {
  if (!curScreenShotView_) return;
  // Clamped to 0 through the view's width.
  x = std::clamp(x, 0.0, width(*view()));
  setLeft(*curScreenShotView_, x);
  if (!backgroundView_ || !lastScreenShotView_) return;
  // The scale runs from 0.9 at x = 0 to 1 at the background's full width; at 160 of 320 it is
  // 0.95. The mask fades from 0.6 at x = 0 toward 0 as x reaches the picture's width.
  float scale = static_cast<float>(kMinScale + (1 - kMinScale) * x / width(*backgroundView_));
  lastScreenShotView_->setTransform(gfx::AffineTransform::scale(scale, scale));
  lastScreenShotView_->setCenter(backgroundView_->bounds().center());
  double scaledWidth = width(*lastScreenShotView_);
  blackMask_->setAlpha(scaledWidth > 0 ? kMaxMaskAlpha - kMaxMaskAlpha * x / scaledWidth : kMaxMaskAlpha);
}

void SimDragNavController::finishDragWith(double x, std::function<void()> completion) {
  // With no moving view, the completion and teardown run at once, without an animation.
  if (!curScreenShotView_) {
    if (completion) completion();
    finishDrag();
    return;
  }
  double pageWidth = width(*curScreenShotView_);
  double distance = std::trunc(std::fabs(left(*curScreenShotView_) - x));
  // A distance of half the width or more takes 0.4 s; below that, 0.8 × distance / width. At a
  // 320-point width, 100 points takes 0.25 s.
  double duration = distance >= pageWidth / 2 ? kLongFinish : 0.8 * distance / pageWidth;
  std::weak_ptr<SimDragNavController> weakSelf = sharedAs<SimDragNavController>();
  ui::ViewAnimation::animate(
      fnd::Seconds(duration),
      [weakSelf, x] {
        if (auto self = weakSelf.lock()) self->moveViewWithX(x);
      },
      [weakSelf, completion](bool) {
        // The completion runs before finishDrag, and only while the controller still exists.
        auto self = weakSelf.lock();
        if (!self) return;
        if (completion) completion();
        self->finishDrag();
      });
}

void SimDragNavController::finishDrag() {
  if (backgroundView_) {
    backgroundView_->setTransform(gfx::AffineTransform::identity());
    backgroundView_->removeFromSuperview();
    disableActionView_->removeFromSuperview();
  }
  if (curScreenShotView_) {
    // A moving picture is discarded; a moving page goes back to left 0.
    if (isTabShowChanged_)
      curScreenShotView_->removeFromSuperview();
    else
      setLeft(*curScreenShotView_, 0);
  }
  curScreenShotView_.reset();
  isMoving_ = false;
  isTabShowChanged_ = false;
}

void SimDragNavController::willShowViewController(ui::NavigationController&, ui::ViewController&, bool) {
  // Turned off on every transition so the system back swipe does not compete with this pan.
  interactivePopGestureRecognizer()->setEnabled(false);
}

bool SimDragNavController::shouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer,
                                                         ui::GestureRecognizer& other) {
  auto top = topViewController();
  // Only this controller's pan is decided here, by asking the top controller.
  if (&recognizer != recognizer_.get() || !top) return false;
  return shouldRecognizeSimultaneouslyWithGestureRecognizer(*top, other);
}

bool SimDragNavController::shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) {
  auto top = topViewController();
  // Other recognizers always receive touches; for the pan, the top controller decides whether a
  // drag may begin.
  if (&recognizer != recognizer_.get() || !top) return true;
  return shouldBeginDragGesture(*top, recognizer, touch);
}

void SimDragNavController::panGestureReceive(ui::GestureRecognizer& recognizer) {
  // With fewer than two controllers, there is nothing to pop to and the pan is ignored.
  if (viewControllers().size() < 2) return;
  auto window = view()->window();
  gfx::Point p = recognizer.locationInView(window.get());
  switch (recognizer.state()) {
    case ui::GestureRecognizerState::Began:
      startTouch_ = p;
      prepareForDrag();
      break;
    case ui::GestureRecognizerState::Changed:
      // The page follows the finger's horizontal offset from where the touch began.
      if (isMoving_) moveViewWithX(p.x - startTouch_.x);
      break;
    case ui::GestureRecognizerState::Ended:
    case ui::GestureRecognizerState::Cancelled:
    case ui::GestureRecognizerState::Failed:
      // Cancelled and failed pans are judged like ended ones. More than 60 points to the right
      // pops; anything less slides the page back to 0.
      if (p.x - startTouch_.x > kPopDistance) {
        std::weak_ptr<SimDragNavController> weakSelf = sharedAs<SimDragNavController>();
        finishDragWith(width(*view()), [weakSelf] {
          auto self = weakSelf.lock();
          if (!self) return;
          // Reset here because finishDrag only runs after this block. The pop is not animated
          // since the slide already showed it.
          setLeft(*self->view(), 0);
          self->popViewController(false);
        });
      } else {
        finishDragWith(0, nullptr);
      }
      break;
    default:
      break;
  }
}
