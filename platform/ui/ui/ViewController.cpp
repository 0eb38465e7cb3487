/*
 * Implements the view controller: lazy view loading, the appearance state cycle and its spread to
 * shown children, containment links, presentation and dismissal sliding from the bottom, and
 * automatic scroll-view insets under bars. Parents hold children strongly and children point back
 * weakly; likewise a presenter holds presented_ and the presented controller points back through
 * presenting_. Presentation and dismissal run in two steps. The first moves views and begins
 * appearance transitions; then finishPresentation or finishDismissal runs, at once when not
 * animated or from the slide's completion, ends the transitions and queues the caller's completion
 * on the main queue.
 */
#include "ui/ViewController.h"

#include <algorithm>

#include "fnd/Log.h"
#include "fnd/MainThread.h"
#include "fnd/RunLoop.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace ui {

namespace {

// One list for all controllers, appended by addViewWillAppearHook and run in order before each
// viewWillAppear.
std::vector<ViewController::WillAppearHook>& willAppearHooks() {
  static std::vector<ViewController::WillAppearHook> hooks;
  return hooks;
}

// Defers the completion to the main queue, so callers get it after the current call returns; an
// empty function queues nothing.
void runLater(std::function<void()> f) {
  if (f) fnd::mainQueue().async(std::move(f));
}

}  // namespace

ViewController::ViewController() = default;

ViewController::~ViewController() {
  for (auto& child : children_) child->parent_.reset();
}

std::shared_ptr<View> ViewController::view() {
  FND_ASSERT_MAIN_THREAD();
  // loadingView_ stops recursion when loadView, or something it calls, reads view(); such a call
  // returns the current, possibly null, view_.
  if (!view_ && !loadingView_) {
    loadingView_ = true;
    loadView();
    // A loadView override that sets no view still gets one the size of the screen.
    if (!view_) setView(std::make_shared<View>(Screen::main().bounds()));
    loadingView_ = false;
    // Runs after the flag is cleared, so view() inside viewDidLoad returns the loaded view.
    viewDidLoad();
  }
  return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
  // The old view stops naming this controller as owner before the new one does.
  if (view_ && view_ != view) view_->setOwningController({});
  view_ = std::move(view);
  if (view_) view_->setOwningController(weak_from_this());
}

void ViewController::loadView() {
  setView(std::make_shared<View>(Screen::main().bounds()));
}

void ViewController::addViewWillAppearHook(WillAppearHook hook) {
  willAppearHooks().push_back(std::move(hook));
}

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
  if (isAppearing) {
    // A repeated begin in the same direction is dropped; from Disappeared or Disappearing it turns
    // to Appearing.
    if (appearance_ == AppearanceState::Appearing || appearance_ == AppearanceState::Appeared) return;
    // Loads the view before any hook or viewWillAppear can need it.
    view();
    appearance_ = AppearanceState::Appearing;
    appearanceAnimated_ = animated;
    // Copies the list, so a hook that registers another hook does not disturb the loop.
    auto hooks = willAppearHooks();
    for (auto& hook : hooks) hook(*this, animated);
    viewWillAppear(animated);
  } else {
    if (appearance_ == AppearanceState::Disappearing || appearance_ == AppearanceState::Disappeared) return;
    appearance_ = AppearanceState::Disappearing;
    appearanceAnimated_ = animated;
    viewWillDisappear(animated);
  }
  // Children are chosen after this controller's callbacks, so a child whose view it placed in
  // viewWillAppear is included.
  for (auto& child : appearanceChildren()) child->beginAppearanceTransition(isAppearing, animated);
}

void ViewController::endAppearanceTransition() {
  // Uses the animated flag of the matching begin; with no transition in progress nothing happens
  // and children are not visited.
  bool animated = appearanceAnimated_;
  if (appearance_ == AppearanceState::Appearing) {
    appearance_ = AppearanceState::Appeared;
    viewDidAppear(animated);
  } else if (appearance_ == AppearanceState::Disappearing) {
    appearance_ = AppearanceState::Disappeared;
    viewDidDisappear(animated);
  } else {
    return;
  }
  for (auto& child : appearanceChildren()) child->endAppearanceTransition();
}

std::vector<std::shared_ptr<ViewController>> ViewController::appearanceChildren() const {
  std::vector<std::shared_ptr<ViewController>> shown;
  if (!view_) return shown;
  for (auto& child : children_) {
    auto v = child->viewIfLoaded();
    // Uses viewIfLoaded, so no child's view is loaded here, and a child whose view sits outside
    // this one gets no callbacks.
    if (v && v->isDescendantOf(view_.get())) shown.push_back(child);
  }
  return shown;
}

void ViewController::setTitle(const std::string& title) {
  title_ = title;
  navigationItem()->setTitle(title);
  tabBarItem()->setTitle(title);
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
  // Made on first read, carrying the title current at that time.
  if (!navigationItem_) navigationItem_ = std::make_shared<NavigationItem>(title_);
  return navigationItem_;
}

const std::shared_ptr<TabBarItem>& ViewController::tabBarItem() {
  if (!tabBarItem_) tabBarItem_ = std::make_shared<TabBarItem>(title_);
  return tabBarItem_;
}

void ViewController::setToolbarItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
  toolbarItems_ = std::move(items);
  // Only the top controller's items are on the toolbar, so other controllers trigger no reload.
  if (auto nav = navigationController(); nav && nav->topViewController().get() == this) nav->reloadToolbarItems();
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
  // Null, self and an existing child are ignored; a child of another parent is first taken from
  // it.
  if (!child || child.get() == this || child->parent_.lock().get() == this) return;
  if (child->parentViewController()) child->removeFromParentViewController();
  child->willMoveToParentViewController(this);
  children_.push_back(child);
  child->setParent(this);
}

void ViewController::removeFromParentViewController() {
  auto parent = parent_.lock();
  if (!parent) return;
  // Held strongly while erasing, since the parent's vector may hold the last strong reference.
  auto self = std::static_pointer_cast<ViewController>(shared_from_this());
  auto& siblings = parent->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
  parent_.reset();
  // Runs after the links are gone, so parentViewController() inside it returns null.
  didMoveToParentViewController(nullptr);
}

void ViewController::setParent(ViewController* parent) {
  parent_ = parent ? std::static_pointer_cast<ViewController>(parent->shared_from_this())
                   : std::shared_ptr<ViewController>();
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
  for (auto p = parent_.lock(); p; p = p->parent_.lock())
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
  return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
  for (auto p = parent_.lock(); p; p = p->parent_.lock())
    if (auto tabs = std::dynamic_pointer_cast<TabBarController>(p)) return tabs;
  return nullptr;
}

// Walks parent links to the top; presentation state lives on this root, so any child reads and
// changes it through the root.
std::shared_ptr<ViewController> ViewController::containmentRoot() const {
  auto root = std::const_pointer_cast<ViewController>(
      std::static_pointer_cast<const ViewController>(shared_from_this()));
  while (auto p = root->parent_.lock()) root = p;
  return root;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
  return containmentRoot()->presented_;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
  return containmentRoot()->presenting_.lock();
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller,
                                           bool animated, std::function<void()> completion) {
  FND_ASSERT_MAIN_THREAD();
  auto presenter = containmentRoot();
  // Presenting null, or the root on itself, does nothing.
  if (!controller || controller == presenter) return;
  if (presenter->presented_) {
    fnd::log("Warning: attempt to present a controller on one that is already presenting");
    return;
  }
  // A controller cannot be both a child and presented, nor be presented twice.
  if (controller->parentViewController() || controller->presenting_.lock()) {
    fnd::log("Warning: attempt to present a controller that is already shown elsewhere");
    return;
  }
  auto presenterView = presenter->viewIfLoaded();
  auto window = presenterView ? presenterView->window() : nullptr;
  if (!window) {
    fnd::log("Warning: attempt to present a controller on one whose view is not in a window");
    return;
  }
  // Links are set before view() may load the controller, so viewDidLoad already sees its
  // presenter.
  presenter->presented_ = controller;
  controller->presenting_ = presenter;
  controller->beingPresented_ = true;

  auto shown = controller->view();
  gfx::Rect full = window->bounds();
  // Flexible width and height keep the view the window's size when the window resizes.
  shown->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
  window->addSubview(shown);
  // Over full screen the presenter stays in the window and hears no disappearance.
  if (controller->coversPresenter()) presenter->beginAppearanceTransition(false, animated);
  controller->beginAppearanceTransition(true, animated);
  if (!animated) {
    shown->setFrame(full);
    presenter->finishPresentation(false, std::move(completion));
    return;
  }
  // Places the view one screen height below without animation, so the slide has a start even
  // inside an outer animate; e.g. window 0,0,320,480 starts it at 0,480,320,480.
  ViewAnimation::performWithoutAnimation(
      [&] { shown->setFrame(full.offsetBy(0, full.height())); });
  // Weak, so a presenter released mid-slide is not kept alive, and finishing is then skipped.
  std::weak_ptr<ViewController> weakPresenter = presenter;
  ViewAnimation::animate(
      fnd::Seconds(kTransitionDuration), fnd::Seconds(0), ViewAnimationOptionCurveEaseOut,
      [&] { shown->setFrame(full); },
      [weakPresenter, completion = std::move(completion)](bool) mutable {
        // The finished flag is ignored: finishing runs whether the slide arrived or was replaced.
        if (auto p = weakPresenter.lock()) p->finishPresentation(true, std::move(completion));
      });
}

bool ViewController::coversPresenter() const {
  return modalPresentationStyle_ == ModalPresentationStyle::FullScreen;
}

void ViewController::finishPresentation(bool /*animated*/, std::function<void()> completion) {
  auto presented = presented_;
  // Guards against finishing twice, or after a dismissal has already cleared presented_.
  if (!presented || !presented->beingPresented_) return;
  presented->beingPresented_ = false;
  presented->endAppearanceTransition();
  if (!presented->coversPresenter()) {
    runLater(std::move(completion));
    return;
  }
  // Covered full screen: the presenter's view leaves the window until the dismissal.
  if (view_ && view_->superview()) {
    coveredViewSuperview_ = view_->superview();
    view_->removeFromSuperview();
  }
  // The presenter's disappearance ends after the presented controller's appearance.
  endAppearanceTransition();
  runLater(std::move(completion));
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
  FND_ASSERT_MAIN_THREAD();
  auto root = containmentRoot();
  // A root that presents is the presenter; otherwise its own presenter is used. So on a controller
  // that both presents and is presented, this dismisses what it presents, not itself.
  auto presenter = root->presented_ ? root : root->presenting_.lock();
  // Nothing presented, or a dismissal already running, makes the call do nothing.
  if (!presenter || !presenter->presented_ || presenter->presented_->beingDismissed_) return;
  std::vector<std::shared_ptr<ViewController>> gone;
  // Collects the chain from the first presented to the top; e.g. with A presenting B and B
  // presenting C, gone is B, C and top is C.
  for (auto p = presenter->presented_; p; p = p->presented_) gone.push_back(p);
  auto top = gone.back();
  for (auto& g : gone) g->beingDismissed_ = true;
  auto topView = top->viewIfLoaded();
  auto window = topView ? topView->window() : nullptr;
  // Everything between the presenter and the top goes at once, out of sight.
  for (std::size_t i = 0; i + 1 < gone.size(); ++i) {
    if (auto v = gone[i]->viewIfLoaded()) v->removeFromSuperview();
    gone[i]->coveredViewSuperview_.reset();
  }
  // Puts the covered presenter view back below the top view when they share a superview, so the
  // top still slides away over it; otherwise it is added on top, sized to the superview.
  if (auto back = presenter->coveredViewSuperview_.lock(); back && presenter->view_) {
    if (topView && topView->superview() == back) {
      back->insertSubviewBelow(presenter->view_, topView.get());
    } else {
      back->addSubview(presenter->view_);
    }
    presenter->view_->setFrame(back->bounds());
  }
  presenter->coveredViewSuperview_.reset();
  top->beginAppearanceTransition(false, animated);
  // The presenter appears again only if the controller it first presented had covered it.
  if (gone.front()->coversPresenter()) presenter->beginAppearanceTransition(true, animated);
  // Without a window there is nothing to slide, so finishing runs at once.
  if (!animated || !window) {
    presenter->finishDismissal(gone, false, std::move(completion));
    return;
  }
  gfx::Rect full = window->bounds();
  std::weak_ptr<ViewController> weakPresenter = presenter;
  ViewAnimation::animate(
      fnd::Seconds(kTransitionDuration), fnd::Seconds(0), ViewAnimationOptionCurveEaseIn,
      [&] { topView->setFrame(full.offsetBy(0, full.height())); },
      [weakPresenter, gone, completion = std::move(completion)](bool) mutable {
        // gone is copied in, so finishing receives the same chain and top as the begin step.
        if (auto p = weakPresenter.lock()) p->finishDismissal(gone, true, std::move(completion));
      });
}

void ViewController::finishDismissal(const std::vector<std::shared_ptr<ViewController>>& gone,
                                     bool /*animated*/, std::function<void()> completion) {
  auto top = gone.back();
  if (auto v = top->viewIfLoaded()) v->removeFromSuperview();
  // Breaks every link in the chain and clears the dismissing flags before the callbacks, so
  // viewDidDisappear sees the controllers no longer presented.
  presented_.reset();
  for (auto& g : gone) {
    g->presenting_.reset();
    g->presented_.reset();
    g->beingDismissed_ = false;
  }
  top->endAppearanceTransition();
  // The presenter's appearance ends after the top's disappearance, mirroring the order of
  // presentation.
  if (gone.front()->coversPresenter()) endAppearanceTransition();
  runLater(std::move(completion));
}

std::shared_ptr<Responder> ViewController::nextResponder() const {
  // A view in a hierarchy passes events to its superview; otherwise the parent controller is next.
  if (view_) {
    if (auto s = view_->superview()) return s;
  }
  return parent_.lock();
}

// Automatic scroll-view insets ------------------------------------------------

namespace {

// Adds, or with sign −1 subtracts, insets field by field; used to take back the old automatic part
// before adding the new one.
gfx::EdgeInsets insetsPlus(gfx::EdgeInsets a, gfx::EdgeInsets b, double sign) {
  return {a.top + sign * b.top, a.left + sign * b.left, a.bottom + sign * b.bottom, a.right + sign * b.right};
}

// Walks up from the bar; a hidden view on the way, or never reaching root, means not shown.
bool isShownIn(const View& bar, const View& root) {
  for (const View* v = &bar; v; v = v->superview().get()) {
    if (v->isHidden()) return false;
    if (v == &root) return true;
  }
  return false;
}

}  // namespace

void ViewController::setAutomaticallyAdjustsScrollViewInsets(bool a) {
  if (a == automaticallyAdjustsScrollViewInsets_) return;
  automaticallyAdjustsScrollViewInsets_ = a;
  updateAutomaticScrollViewInsets();
}

void ViewController::updateAutomaticScrollViewInsets() {
  std::shared_ptr<ScrollView> scroll;
  if (view_) {
    scroll = std::dynamic_pointer_cast<ScrollView>(view_);
    // Only the view itself or its first subview is checked; deeper scroll views are not searched.
    if (!scroll && !view_->subviews().empty()) scroll = std::dynamic_pointer_cast<ScrollView>(view_->subviews().front());
  }
  // Take back what went to a scroll view that is no longer the first one.
  if (auto old = insetScrollView_.lock(); old && old != scroll) {
    old->setContentInset(insetsPlus(old->contentInset(), automaticInsets_, -1));
    old->setScrollIndicatorInsets(insetsPlus(old->scrollIndicatorInsets(), automaticInsets_, -1));
    automaticInsets_ = {};
  }
  insetScrollView_ = scroll;
  if (!scroll) {
    automaticInsets_ = {};
    return;
  }

  gfx::EdgeInsets wanted;
  if (automaticallyAdjustsScrollViewInsets_) {
    // Compared in the coordinates of the tree's root, which the bars and the view share.
    gfx::Rect area = scroll->convertRect(scroll->bounds(), nullptr);
    auto nav = navigationController();
    // Where a shown bar stands once any slide of it ends, so a screen that shows the bar
    // as it comes in starts below it at once.
    if (nav && nav.get() != this && nav->isViewLoaded() && !nav->isNavigationBarHidden()) {
      gfx::Rect bar = nav->viewIfLoaded()->convertRect(nav->shownNavigationBarFrame(), nullptr);
      // E.g. a bar ending at y 64 over a scroll view starting at 0 gives top 64; a scroll view
      // already below the bar gets 0.
      wanted.top = std::max(0.0, bar.maxY() - area.minY());
    }
    // Likewise a shown toolbar of the navigation controller at the bottom.
    if (nav && nav.get() != this && nav->isViewLoaded() && !nav->isToolbarHidden()) {
      gfx::Rect bar = nav->viewIfLoaded()->convertRect(nav->shownToolbarFrame(), nullptr);
      wanted.bottom = std::max(0.0, area.maxY() - bar.minY());
    }
    auto tabs = tabBarController();
    if (tabs && tabs->isViewLoaded()) {
      const auto& bar = tabs->tabBar();
      // The tab bar counts only if it and every ancestor up to the tab controller's view are
      // visible; the larger of it and the toolbar sets the bottom.
      if (isShownIn(*bar, *tabs->viewIfLoaded()))
        wanted.bottom =
            std::max(wanted.bottom, area.maxY() - bar->convertRect(bar->bounds(), nullptr).minY());
    }
  }
  // Unchanged insets leave content and offset untouched.
  if (wanted == automaticInsets_) return;

  // own is what the screen set itself: the current inset minus the last automatic part. E.g. top
  // 74 with automatic 64 gives own 10, and a new wanted top of 20 sets 30.
  gfx::EdgeInsets own = insetsPlus(scroll->contentInset(), automaticInsets_, -1);
  // Read before the inset changes: resting at the top means the offset equals minus the top inset.
  bool atTop = scroll->contentOffset().y == -scroll->contentInset().top;
  scroll->setContentInset(insetsPlus(own, wanted, 1));
  scroll->setScrollIndicatorInsets(
      insetsPlus(insetsPlus(scroll->scrollIndicatorInsets(), automaticInsets_, -1), wanted, 1));
  automaticInsets_ = wanted;
  // Keeps a scroll view resting at the top there; in the example, offset −74 becomes −30.
  if (atTop) scroll->setContentOffset({scroll->contentOffset().x, -scroll->contentInset().top});
}

}  // namespace ui
