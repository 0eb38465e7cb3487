/*
 * Keeps a stack of view controllers and shows the top one inside a container view, under a lazily
 * made navigation bar and over a lazily made toolbar. Every stack change goes through changeStack.
 * It diffs the old and new stacks, records a single Transition tagged with a serial number,
 * installs the new top's view and sends appearance calls. If needed it animates, and then
 * finishTransition completes the parent and child bookkeeping. Only one transition exists at a
 * time, and any new change first completes or cancels the running one. The edge-pan recognizer
 * drives handleNavigationTransition, which in turn calls beginInteractivePop,
 * updateInteractivePop, finishInteractivePop and finishInteractive.
 */
#include "ui/NavigationController.h"

#include <algorithm>
#include <cmath>

#include "fnd/MainThread.h"
#include "fnd/WeakCall.h"
#include "ui/Application.h"
#include "ui/GestureRecognizer.h"
#include "ui/Layer.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"
#include "ui/Toolbar.h"
#include "ui/Touch.h"
#include "ui/View.h"
#include "ui/ViewAnimation.h"

namespace ui {

namespace {

// The width of the left strip, in the view's coordinates, in which the back pan must start.
constexpr double kEdgeWidth = 20;
// How far the finger must travel from its start before the recognizer decides between horizontal
// and vertical.
constexpr double kStartDistance = 10;
// The fraction of the width by which the lower controller's view is offset during a slide. With a
// width of 375 it sits at x = -112.5.
constexpr double kParallax = 0.3;
// The rightward release speed, in x units per second, that completes an interactive pop even when
// it is short of halfway.
constexpr double kFlickSpeed = 300;

// The system's back gesture: a horizontal pan that starts at the left edge.
class EdgePanRecognizer : public GestureRecognizer {
 public:
  using GestureRecognizer::GestureRecognizer;
  bool isContinuous() const override { return true; }
  std::string className() const override { return "ScreenEdgePanGestureRecognizer"; }

  void touchesBegan(const TouchList& touches, const Event& event) override {
    GestureRecognizer::touchesBegan(touches, event);
    // The start is kept in window coordinates, the same space that touchesMoved reads, so the
    // distance and direction tests compare like with like.
    start_ = locationInView(nullptr);
    auto v = view();
    // Fails at once when there is no view, or when the start lies more than kEdgeWidth to the
    // right of the view's left edge.
    if (!v || v->convertPoint(start_, nullptr).x < 0 ||
        v->convertPointFrom(start_, nullptr).x > kEdgeWidth) {
      setState(GestureRecognizerState::Failed);
    }
  }
  void touchesMoved(const TouchList& touches, const Event& event) override {
    GestureRecognizer::touchesMoved(touches, event);
    gfx::Point p = locationInView(nullptr);
    if (state() == GestureRecognizerState::Possible) {
      double dx = p.x - start_.x, dy = p.y - start_.y;
      // While still Possible, small jitters are ignored until the finger is kStartDistance away
      // from the start.
      if (std::hypot(dx, dy) < kStartDistance) return;
      // Begins only for a mostly rightward move. For example, dx 8 and dy 6 gives a distance of
      // exactly 10 and begins, while any leftward dx fails.
      setState(dx > std::fabs(dy) ? GestureRecognizerState::Began : GestureRecognizerState::Failed);
    } else if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed) {
      setState(GestureRecognizerState::Changed);
    }
  }
  void touchesEnded(const TouchList& touches, const Event& event) override {
    GestureRecognizer::touchesEnded(touches, event);
    // A lift before the pan has begun fails, so a tap at the edge never pops.
    if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed)
      setState(GestureRecognizerState::Ended);
    else
      setState(GestureRecognizerState::Failed);
  }
  void touchesCancelled(const TouchList& touches, const Event& event) override {
    GestureRecognizer::touchesCancelled(touches, event);
    // A pan that has begun reports Cancelled, so the handler can roll the pop back; one that never
    // began simply fails.
    setState(state() == GestureRecognizerState::Possible ? GestureRecognizerState::Failed
                                                         : GestureRecognizerState::Cancelled);
  }

 private:
  gfx::Point start_;
};

// Shows `bar` and slides it from `from` to `to`.
void slideBar(View& bar, const gfx::Rect& from, const gfx::Rect& to, AnimationCompletion done) {
  // The bar is unhidden first so that a bar sliding in is visible for the whole slide.
  bar.setHidden(false);
  // The bar is placed at `from` without animation, so that the slide starts there rather than from
  // wherever the bar currently is.
  ViewAnimation::performWithoutAnimation([&] { bar.setFrame(from); });
  ViewAnimation::animate(fnd::Seconds(NavigationController::kBarHideDuration), fnd::Seconds(0),
                         ViewAnimationOptionNone, [&] { bar.setFrame(to); }, std::move(done));
}

}  // namespace

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
  // A null root leaves the stack empty.
  if (root) stack_.push_back(std::move(root));
}

void NavigationController::loadView() {
  ViewController::loadView();
  auto v = viewIfLoaded();
  v->setBackgroundColor(gfx::Color::whiteColor());
  // Content views live in container_, which is added ahead of the navigation bar and the toolbar.
  container_ = std::make_shared<View>(v->bounds());
  container_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  v->addSubview(container_);
  v->addSubview(navigationBar());
  // The toolbar may have been created before the view existed, when toolbarFrame saw a zero size,
  // so its frame is set again here.
  toolbar()->setHidden(toolbarHidden_);
  toolbar_->setFrame(toolbarFrame(toolbarHidden_));
  v->addSubview(toolbar_);
  bar_->setBackAction(fnd::weakCall(*this, [](NavigationController& nav) { nav.popViewController(true); }));
  v->addGestureRecognizer(interactivePopGestureRecognizer());
  // The stack is adopted before the bar items are synced and the top view is installed, so every
  // controller is a child by then.
  adoptRootController();
  syncBarItems();
  // The first top is installed without a sibling and without any appearance calls of its own.
  if (auto top = topViewController()) installTopView(top, false, nullptr);
  layoutBarAndContent();
}

void NavigationController::adoptRootController() {
  // This skips controllers that are already children, so repeated calls from loadView and
  // changeStack add each controller only once.
  for (auto& c : stack_)
    if (c->parentViewController().get() != this) {
      addChildViewController(c);
      c->didMoveToParentViewController(this);
    }
}

const std::shared_ptr<NavigationBar>& NavigationController::navigationBar() {
  // Before the view loads, barFrame gives a width of 0; layoutBarAndContent corrects it later.
  if (!bar_) bar_ = std::make_shared<NavigationBar>(barFrame(false));
  return bar_;
}

const std::shared_ptr<GestureRecognizer>& NavigationController::interactivePopGestureRecognizer() {
  if (!popRecognizer_) {
    popRecognizer_ = std::make_shared<EdgePanRecognizer>();
    // The target captures a weak reference, so the recognizer on the view never keeps this
    // controller alive.
    std::weak_ptr<NavigationController> weakSelf = sharedAs<NavigationController>();
    popRecognizer_->addTarget(
        std::weak_ptr<const void>(weakSelf),
        [weakSelf](GestureRecognizer& r) { if (auto nav = weakSelf.lock()) nav->handleNavigationTransition(r); },
        kTransitionActionName);
  }
  return popRecognizer_;
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
  auto top = topViewController();
  // An empty stack yields null, even when something is presented.
  if (!top) return nullptr;
  if (auto presented = presentedViewController()) return presented;
  return top;
}

const std::shared_ptr<Toolbar>& NavigationController::toolbar() {
  if (!toolbar_) {
    toolbar_ = std::make_shared<Toolbar>(toolbarFrame(toolbarHidden_));
    // The flexible top margin keeps the toolbar pinned to the bottom when the view resizes.
    toolbar_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
    reloadToolbarItems();
  }
  return toolbar_;
}

gfx::Rect NavigationController::barFrame(bool hidden) const {
  double w = viewIfLoaded() ? viewIfLoaded()->bounds().width() : 0;
  double top = Application::shared().isStatusBarHidden() ? 0 : kStatusBarHeight;
  double h = bar_ ? bar_->barHeight() : NavigationBar::kHeight;
  // When hidden, the bar sits just above the top edge and ignores the status bar. With a height of
  // 44 that is y = -44, while shown it is y = 20.
  if (hidden) return {0, -h, w, h};
  return {0, top, w, h};
}

gfx::Rect NavigationController::toolbarFrame(bool hidden) const {
  gfx::Size size = viewIfLoaded() ? viewIfLoaded()->bounds().size : gfx::Size{};
  double h = Toolbar::kDefaultHeight;
  // When hidden, the toolbar sits just below the bottom edge. For a view height of 667, y is 667
  // hidden and 667 minus the toolbar height when shown.
  return {0, hidden ? size.height : size.height - h, size.width, h};
}

gfx::Rect NavigationController::contentFrame(const ViewController* controller) {
  auto v = viewIfLoaded();
  // With no view there is nothing to lay out, so the result is an empty rect.
  if (!v) return {};
  gfx::Rect b = v->bounds();
  if (!controller) controller = topViewController().get();
  // The content runs to the top under a hidden bar, or under a shown one when the
  // controller extends its top edge and the bar is translucent or opaque bars count.
  bool extendsTop = !controller || (controller->edgesForExtendedLayout() & RectEdgeTop);
  bool underBar = navigationBar()->isTranslucent() || (controller && controller->extendedLayoutIncludesOpaqueBars());
  if (barHidden_ || (extendsTop && underBar)) return b;
  // Otherwise the content starts at the bar's bottom edge. A bar at y 20 with height 44 gives top
  // 64, and in a 667-high view the height is 603.
  double top = bar_->frame().maxY();
  return {0, top, b.width(), b.height() - top};
}

void NavigationController::layoutBarAndContent() {
  if (!isViewLoaded()) return;
  // A bar that is animating is left alone so its slide is not cut short.
  if (!bar_->layer()->hasRunningAnimations()) bar_->setFrame(barFrame(barHidden_));
  if (!toolbar_->layer()->hasRunningAnimations()) toolbar_->setFrame(toolbarFrame(toolbarHidden_));
  // During a transition the slide code owns the content frames, so they are not touched here.
  if (!transition_) {
    if (auto top = topViewController(); top && top->isViewLoaded()) {
      top->viewIfLoaded()->setFrame(contentFrame());
      top->updateAutomaticScrollViewInsets();
    }
  }
}

void NavigationController::viewWillLayoutSubviews() {
  ViewController::viewWillLayoutSubviews();
  layoutBarAndContent();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
  if (hidden == barHidden_) return;
  // The flag is stored even before the view loads, so that later layout uses it.
  barHidden_ = hidden;
  if (!isViewLoaded()) return;
  // The insets are updated first so that the content's scroll insets match the new bar state.
  if (auto top = topViewController(); top && top->isViewLoaded()) top->updateAutomaticScrollViewInsets();
  auto bar = navigationBar();
  if (!animated) {
    bar->setHidden(hidden);
    layoutBarAndContent();
    return;
  }
  std::weak_ptr<NavigationController> weakSelf = sharedAs<NavigationController>();
  // The bar slides from its opposite frame to the target frame. For a hide with height 44 this
  // goes from y 20 to y -44.
  slideBar(*bar, barFrame(!hidden), barFrame(hidden), [weakSelf, hidden](bool) {
    auto nav = weakSelf.lock();
    if (!nav) return;
    // Only a finished hide hides the bar view: a screen may have hidden the bar view
    // itself while it came in, and that is its own to undo.
    if (hidden && nav->barHidden_) nav->bar_->setHidden(true);
    nav->layoutBarAndContent();
  });
  // The top's content is moved alongside the bar, unless a transition owns the frames.
  if (!transition_)
    if (auto top = topViewController(); top && top->isViewLoaded())
      ViewAnimation::animate(fnd::Seconds(kBarHideDuration), [&] { top->viewIfLoaded()->setFrame(contentFrame()); });
}

void NavigationController::setToolbarHidden(bool hidden, bool animated) {
  if (hidden == toolbarHidden_) return;
  toolbarHidden_ = hidden;
  if (!isViewLoaded()) return;
  if (auto top = topViewController(); top && top->isViewLoaded()) top->updateAutomaticScrollViewInsets();
  auto bar = toolbar();
  if (!animated) {
    bar->setHidden(hidden);
    // Without animation the frame jumps straight to its final place.
    bar->setFrame(toolbarFrame(hidden));
    return;
  }
  std::weak_ptr<NavigationController> weakSelf = sharedAs<NavigationController>();
  slideBar(*bar, toolbarFrame(!hidden), toolbarFrame(hidden), [weakSelf](bool) {
    auto nav = weakSelf.lock();
    // A show asked for during the slide out keeps the bar.
    if (nav && nav->toolbarHidden_) nav->toolbar_->setHidden(true);
  });
}

void NavigationController::reloadToolbarItems() {
  // With no toolbar yet, this does nothing; toolbar() loads the items when it creates the toolbar.
  if (!toolbar_) return;
  auto top = topViewController();
  toolbar_->setItems(top ? top->toolbarItems() : std::vector<std::shared_ptr<BarButtonItem>>{});
}

std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() const {
  // While a transition is recorded, no children are listed. changeStack and the interactive pop
  // send begin and end appearance calls to the from and to controllers themselves.
  if (transition_) return {};
  if (auto top = topViewController()) return {top};
  return {};
}

void NavigationController::syncBarItems() {
  std::vector<std::shared_ptr<NavigationItem>> items;
  // The bar receives one item per stack entry, in order from the root to the top.
  for (auto& c : stack_) items.push_back(c->navigationItem());
  navigationBar()->setItems(std::move(items));
  reloadToolbarItems();
  // The new top may want a taller or shorter bar; its content is placed below it.
  if (isViewLoaded() && !bar_->layer()->hasRunningAnimations()) bar_->setFrame(barFrame(barHidden_));
}

void NavigationController::updateBottomBar() {
  auto tabs = tabBarController();
  if (!tabs) return;
  // The controller the tab shows is this one or holds it.
  bool hide = false;
  // Index 0 is skipped, so the root's flag never hides the tab bar. For a stack [A, B, C] where
  // only B hides it, the bar stays hidden even while C is on top.
  for (std::size_t i = 1; i < stack_.size(); ++i) hide = hide || stack_[i]->hidesBottomBarWhenPushed();
  tabs->setBottomBarHidden(hide, this);
}

void NavigationController::installTopView(const std::shared_ptr<ViewController>& controller, bool below,
                                          const std::shared_ptr<ViewController>& other) {
  auto v = controller->view();
  // Calling view() loads the controller's view if needed, and it is sized for this controller's
  // own edge and opaque-bar settings.
  v->setFrame(contentFrame(controller.get()));
  v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  auto otherView = other ? other->viewIfLoaded() : nullptr;
  if (otherView && otherView->superview() == container_) {
    // A pop puts the revealed view below the leaving one, and a push puts it above; with no
    // sibling in the container it is simply appended.
    if (below) container_->insertSubviewBelow(v, otherView.get());
    else container_->insertSubviewAbove(v, otherView.get());
  } else {
    container_->addSubview(v);
  }
  controller->updateAutomaticScrollViewInsets();
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller,
                                              bool animated) {
  FND_ASSERT_MAIN_THREAD();
  // Null controllers, controllers already on the stack, and controllers owned by another parent
  // are all ignored.
  if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
  if (auto p = controller->parentViewController(); p && p.get() != this) return;
  auto stack = stack_;
  stack.push_back(controller);
  changeStack(std::move(stack), animated, true);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
  FND_ASSERT_MAIN_THREAD();
  // A pop is refused while a finger drives one; a non-interactive slide is finished first, so
  // stack_ is final before copying.
  if (transition_ && transition_->interactive) return nullptr;
  completeRunningTransition();
  // The root is never popped, and in that case the result is null.
  if (stack_.size() < 2) return nullptr;
  auto top = stack_.back();
  auto stack = stack_;
  stack.pop_back();
  changeStack(std::move(stack), animated, false);
  return top;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const ViewController* controller, bool animated) {
  FND_ASSERT_MAIN_THREAD();
  if (transition_ && transition_->interactive) return {};
  completeRunningTransition();
  auto it = std::find_if(stack_.begin(), stack_.end(), [&](auto& c) { return c.get() == controller; });
  // The match is by pointer. An unknown controller, or the current top, pops nothing.
  if (it == stack_.end() || it + 1 == stack_.end()) return {};
  // The popped controllers are returned bottom to top. Popping [A, B, C, D] to B returns [C, D]
  // and leaves [A, B].
  std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
  changeStack({stack_.begin(), it + 1}, animated, false);
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
  FND_ASSERT_MAIN_THREAD();
  if (stack_.empty()) return {};
  return popToViewController(stack_.front().get(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated) {
  // Each controller once.
  std::vector<std::shared_ptr<ViewController>> unique;
  for (auto& c : controllers)
    if (c && std::find(unique.begin(), unique.end(), c) == unique.end()) unique.push_back(c);
  // The change counts as a push when the new top was not on the old stack. Going from [A, B] to
  // [A, C] slides C in from the right, while [A, B, C] to [A, B] slides as a pop.
  bool isPush = !unique.empty() && std::find(stack_.begin(), stack_.end(), unique.back()) == stack_.end();
  changeStack(std::move(unique), animated, isPush);
}

void NavigationController::completeRunningTransition() {
  if (!transition_) return;
  if (transition_->interactive) {
    // An interactive pop is cancelled. Any other transition is finished with its own serial, so
    // the animation's later completion finds the serial stale and returns.
    finishInteractive(transition_->serial, false);
  } else {
    finishTransition(transition_->serial);
  }
}

void NavigationController::changeStack(std::vector<std::shared_ptr<ViewController>> stack, bool animated,
                                       bool isPush) {
  completeRunningTransition();
  adoptRootController();
  auto oldStack = stack_;
  auto from = topViewController();
  Transition t;
  t.serial = nextSerial_++;
  // The two stacks are diffed by identity to find which controllers leave and which join.
  for (auto& c : oldStack)
    if (std::find(stack.begin(), stack.end(), c) == stack.end()) t.removed.push_back(c);
  for (auto& c : stack)
    if (std::find(oldStack.begin(), oldStack.end(), c) == oldStack.end()) t.added.push_back(c);
  stack_ = std::move(stack);
  // Joiners become children now and leavers are told they will move.
  // removeFromParentViewController and didMoveToParentViewController wait for finishTransition.
  for (auto& c : t.added) addChildViewController(c);
  for (auto& c : t.removed) c->willMoveToParentViewController(nullptr);
  t.from = from;
  t.to = topViewController();
  t.visible = isViewLoaded() && appearanceState() == AppearanceState::Appeared;
  // The change animates only when it is on screen and both tops exist and differ.
  t.animated = animated && t.visible && t.from && t.to && t.from != t.to;
  if (isViewLoaded()) syncBarItems();
  transition_ = t;
  updateBottomBar();
  // When the view is not loaded or the top is unchanged, the change finishes immediately.
  // finishTransition then skips the appearance calls, because from equals to.
  if (!isViewLoaded() || t.from == t.to) {
    finishTransition(t.serial);
    return;
  }
  if (t.to) installTopView(t.to, !isPush, t.from);
  if (t.visible) {
    if (t.from) t.from->beginAppearanceTransition(false, t.animated);
    if (t.to) t.to->beginAppearanceTransition(true, t.animated);
    if (auto d = delegate(); d && t.to) d->willShowViewController(*this, *t.to, t.animated);
  }
  if (!t.animated) {
    finishTransition(t.serial);
    return;
  }
  gfx::Rect frame = contentFrame(t.to.get());
  gfx::Rect fromFrame = contentFrame(t.from.get());
  double w = frame.width();
  auto fromView = t.from->viewIfLoaded();
  auto toView = t.to->viewIfLoaded();
  ViewAnimation::performWithoutAnimation([&] {
    // A push starts one full width to the right, while a pop starts at the parallax offset. With w
    // = 375, these are x = 375 and x = -112.5.
    toView->setFrame(frame.offsetBy(isPush ? w : -w * kParallax, 0));
  });
  std::weak_ptr<NavigationController> weakSelf = sharedAs<NavigationController>();
  std::uint64_t serial = t.serial;
  ViewAnimation::animate(
      fnd::Seconds(kTransitionDuration), fnd::Seconds(0), ViewAnimationOptionCurveEaseInOut,
      [&] {
        toView->setFrame(frame);
        // The old top goes the other way: to -112.5 on a push, or to 375 on a pop.
        if (fromView) fromView->setFrame(fromFrame.offsetBy(isPush ? -w * kParallax : w, 0));
      },
      [weakSelf, serial](bool) { if (auto nav = weakSelf.lock()) nav->finishTransition(serial); });
}

void NavigationController::finishTransition(std::uint64_t serial) {
  // A stale or repeated serial is ignored, which makes finishing idempotent.
  if (!transition_ || transition_->serial != serial) return;
  Transition t = std::move(*transition_);
  // The transition is cleared before any callbacks run, so a callback that changes the stack sees
  // no transition in progress.
  transition_.reset();
  if (t.from && t.from != t.to) {
    if (auto v = t.from->viewIfLoaded()) {
      v->removeFromSuperview();
      // The leaving view is reset to its unshifted frame so that it is placed correctly if it is
      // shown again.
      ViewAnimation::performWithoutAnimation([&] { v->setFrame(contentFrame(t.from.get())); });
    }
  }
  if (t.to && t.to->isViewLoaded())
    ViewAnimation::performWithoutAnimation([&] { t.to->viewIfLoaded()->setFrame(contentFrame(t.to.get())); });
  if (t.visible && t.from != t.to) {
    if (t.from) t.from->endAppearanceTransition();
    if (t.to) t.to->endAppearanceTransition();
  }
  for (auto& c : t.removed) c->removeFromParentViewController();
  for (auto& c : t.added) c->didMoveToParentViewController(this);
  if (t.visible && t.to && t.from != t.to)
    if (auto d = delegate()) d->didShowViewController(*this, *t.to, t.animated);
}

bool NavigationController::beginInteractivePop() {
  // A pop cannot start during another transition, with fewer than two controllers, or while this
  // controller is not fully on screen.
  if (transition_ || stack_.size() < 2 || !isViewLoaded() || appearanceState() != AppearanceState::Appeared)
    return false;
  Transition t;
  t.serial = nextSerial_++;
  t.from = stack_.back();
  t.to = stack_[stack_.size() - 2];
  t.visible = true;
  t.animated = true;
  t.interactive = true;
  // The revealed controller is the top while the finger decides, as on the phone.
  stack_.pop_back();
  transition_ = t;
  // The leaving controller stays a child and keeps its bar item until the finger decides.
  installTopView(t.to, true, t.from);
  ViewAnimation::performWithoutAnimation(
      [&] { t.to->viewIfLoaded()->setFrame(contentFrame().offsetBy(-contentFrame().width() * kParallax, 0)); });
  t.from->beginAppearanceTransition(false, true);
  t.to->beginAppearanceTransition(true, true);
  if (auto d = delegate()) d->willShowViewController(*this, *t.to, true);
  return true;
}

void NavigationController::updateInteractivePop(double fraction) {
  if (!transition_ || !transition_->interactive) return;
  // The fraction is clamped to the range 0 to 1. At w = 375 and a fraction of 0.4, the leaving
  // view sits at x 150 and the revealed view at x -67.5.
  fraction = std::clamp(fraction, 0.0, 1.0);
  transition_->fraction = fraction;
  gfx::Rect frame = contentFrame();
  gfx::Rect fromFrame = contentFrame(transition_->from.get());
  double w = frame.width();
  ViewAnimation::performWithoutAnimation([&] {
    if (auto v = transition_->from->viewIfLoaded()) v->setFrame(fromFrame.offsetBy(w * fraction, 0));
    if (auto v = transition_->to->viewIfLoaded()) v->setFrame(frame.offsetBy(-w * kParallax * (1 - fraction), 0));
  });
}

void NavigationController::finishInteractivePop(bool complete) {
  if (!transition_ || !transition_->interactive) return;
  gfx::Rect frame = contentFrame();
  gfx::Rect fromFrame = contentFrame(transition_->from.get());
  double w = frame.width();
  // The duration is scaled by the distance left to travel. From a fraction of 0.7, completing
  // takes 0.3 of kTransitionDuration and cancelling takes 0.7. The floor of 0.01 keeps the
  // duration above zero.
  double remaining = complete ? 1 - transition_->fraction : transition_->fraction;
  auto fromView = transition_->from->viewIfLoaded();
  auto toView = transition_->to->viewIfLoaded();
  std::weak_ptr<NavigationController> weakSelf = sharedAs<NavigationController>();
  std::uint64_t serial = transition_->serial;
  ViewAnimation::animate(
      fnd::Seconds(kTransitionDuration * std::max(remaining, 0.01)), fnd::Seconds(0),
      ViewAnimationOptionCurveEaseOut,
      [&] {
        fromView->setFrame(complete ? fromFrame.offsetBy(w, 0) : fromFrame);
        toView->setFrame(complete ? frame : frame.offsetBy(-w * kParallax, 0));
      },
      [weakSelf, serial, complete](bool) { if (auto nav = weakSelf.lock()) nav->finishInteractive(serial, complete); });
}

void NavigationController::finishInteractive(std::uint64_t serial, bool complete) {
  if (!transition_ || transition_->serial != serial) return;
  Transition t = std::move(*transition_);
  transition_.reset();
  gfx::Rect frame = contentFrame(t.to.get());
  gfx::Rect fromFrame = contentFrame(t.from.get());
  if (complete) {
    if (auto v = t.from->viewIfLoaded()) v->removeFromSuperview();
    ViewAnimation::performWithoutAnimation([&] {
      if (auto v = t.from->viewIfLoaded()) v->setFrame(fromFrame);
      t.to->viewIfLoaded()->setFrame(frame);
    });
    // The stack was already popped at the start of the gesture; only now do the bar items and the
    // tab bar follow it.
    syncBarItems();
    updateBottomBar();
    t.from->endAppearanceTransition();
    t.to->endAppearanceTransition();
    t.from->willMoveToParentViewController(nullptr);
    t.from->removeFromParentViewController();
    if (auto d = delegate()) d->didShowViewController(*this, *t.to, true);
    return;
  }
  // On cancel, the leaving controller returns to the top. The bar items were never changed, so
  // nothing needs to be synced.
  stack_.push_back(t.from);
  if (auto v = t.to->viewIfLoaded()) v->removeFromSuperview();
  ViewAnimation::performWithoutAnimation([&] {
    t.from->viewIfLoaded()->setFrame(fromFrame);
    if (auto v = t.to->viewIfLoaded()) v->setFrame(frame);
  });
  // The appearance calls are reversed: the revealed controller disappears and the old top appears
  // again.
  t.to->beginAppearanceTransition(false, true);
  t.to->endAppearanceTransition();
  t.from->beginAppearanceTransition(true, true);
  t.from->endAppearanceTransition();
}

void NavigationController::handleNavigationTransition(GestureRecognizer& recognizer) {
  auto v = viewIfLoaded();
  if (!v) return;
  double x = recognizer.locationInView(v.get()).x;
  fnd::Seconds now = fnd::Clock::current().now();
  // The width is kept at 1 or more so that the fraction never divides by zero.
  double width = std::max(1.0, v->bounds().width());
  switch (recognizer.state()) {
    case GestureRecognizerState::Began:
      // If no pop can start, no samples are taken; later Changed states then find no interactive
      // transition and do nothing.
      if (!beginInteractivePop()) return;
      dragStartX_ = lastX_ = x;
      lastTime_ = now;
      velocityX_ = 0;
      break;
    case GestureRecognizerState::Changed: {
      double dt = (now - lastTime_).count();
      // The speed comes from the last two samples. A move of 15 units in 0.05 seconds gives 300.
      if (dt > 0) velocityX_ = (x - lastX_) / dt;
      lastX_ = x;
      lastTime_ = now;
      updateInteractivePop((x - dragStartX_) / width);
      break;
    }
    case GestureRecognizerState::Ended: {
      double dt = (now - lastTime_).count();
      // The velocity is recomputed only when the finger moved since the last sample, so a still
      // final sample does not zero out a flick.
      if (dt > 0 && x != lastX_) velocityX_ = (x - lastX_) / dt;
      updateInteractivePop((x - dragStartX_) / width);
      double fraction = transition_ ? transition_->fraction : 0;
      // For example, a fraction of 0.3 with a speed of 500 completes, and a fraction of 0.6
      // completes whatever the speed.
      finishInteractivePop(fraction > 0.5 || velocityX_ > kFlickSpeed);
      break;
    }
    case GestureRecognizerState::Cancelled:
    case GestureRecognizerState::Failed:
      // Any pop in progress rolls back. With none in progress, this returns without doing
      // anything.
      finishInteractivePop(false);
      break;
    case GestureRecognizerState::Possible:
      break;
  }
}

}  // namespace ui
