#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Geometry.h"
#include "ui/Responder.h"

namespace ui {

class BarButtonItem;
class View;
class NavigationController;
class ScrollView;
class NavigationItem;
class TabBarController;
class TabBarItem;

// The edges of the screen under which a controller's view may reach past the bars.
enum RectEdge : unsigned {
  RectEdgeNone = 0,
  RectEdgeTop = 1 << 0,
  RectEdgeLeft = 1 << 1,
  RectEdgeBottom = 1 << 2,
  RectEdgeRight = 1 << 3,
  RectEdgeAll = RectEdgeTop | RectEdgeLeft | RectEdgeBottom | RectEdgeRight,
};

// Where a controller stands in its appearance: the callbacks move it round this cycle.
enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

// How a presented controller covers its presenter. Over full screen the presenter's view
// stays in the window, drawn below (a presented view with a clear background shows it),
// and the presenter neither disappears nor appears again.
enum class ModalPresentationStyle { FullScreen, OverFullScreen };

// Owns a screen's view, loaded on first access, and hears of its appearance in the phone's
// order. Containers (navigation, tab bar, presentation) drive the callbacks through
// beginAppearanceTransition()/endAppearanceTransition(); a controller passes them on to
// the children whose views it shows (appearanceChildren()).
class ViewController : public Responder {
 public:
  ViewController();
  ~ViewController() override;

  // Loads the view (loadView, then viewDidLoad) on first access.
  std::shared_ptr<View> view();
  std::shared_ptr<View> viewIfLoaded() const { return view_; }
  bool isViewLoaded() const { return view_ != nullptr; }
  // Used by loadView overrides; also makes this controller the view's next responder.
  void setView(std::shared_ptr<View> view);

  // The default makes a plain view the size of the screen.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  // Around every layout pass of the controller's view, whatever its class.
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  void willLayoutOwnedView() override { viewWillLayoutSubviews(); }
  void didLayoutOwnedView() override { viewDidLayoutSubviews(); }

  // Drive the appearance callbacks. Repeated or out-of-cycle calls are dropped, so each
  // controller hears will/did once per change; the ones passed on to children follow.
  void beginAppearanceTransition(bool isAppearing, bool animated);
  void endAppearanceTransition();
  AppearanceState appearanceState() const { return appearance_; }
  bool isAppeared() const { return appearance_ == AppearanceState::Appeared; }

  // Runs before every viewWillAppear of every controller, in the order registered.
  using WillAppearHook = std::function<void(ViewController& controller, bool animated)>;
  static void addViewWillAppearHook(WillAppearHook hook);

  // Titles and items.
  const std::string& title() const { return title_; }
  virtual void setTitle(const std::string& title);
  const std::shared_ptr<NavigationItem>& navigationItem();
  const std::shared_ptr<TabBarItem>& tabBarItem();
  // What a navigation controller's toolbar shows while this controller is its top.
  const std::vector<std::shared_ptr<BarButtonItem>>& toolbarItems() const { return toolbarItems_; }
  void setToolbarItems(std::vector<std::shared_ptr<BarButtonItem>> items);
  bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
  void setHidesBottomBarWhenPushed(bool h) { hidesBottomBarWhenPushed_ = h; }

  // Whether the screen wants the status bar hidden while it shows; screens override it.
  virtual bool prefersStatusBarHidden() const { return false; }
  // The control of the screen's own that goes back, for screens that show no navigation
  // bar; none by default. Tools that drive the app tap it.
  virtual std::shared_ptr<View> backControl() { return nullptr; }
  // A navigation controller lays the view under its top bar only when the top edge is
  // among these and the bar is translucent, or opaque bars are included too.
  unsigned edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
  void setEdgesForExtendedLayout(unsigned edges) { edgesForExtendedLayout_ = edges; }
  bool extendedLayoutIncludesOpaqueBars() const { return extendedLayoutIncludesOpaqueBars_; }
  void setExtendedLayoutIncludesOpaqueBars(bool b) { extendedLayoutIncludesOpaqueBars_ = b; }
  // While on, the view's first scroll view (the view itself, or else its first subview)
  // gets as extra content and indicator insets the parts of it that a shown navigation
  // bar and tab bar cover, so its content starts below the bar yet scrolls under it. What
  // the screen set itself is kept; only the automatic part follows the bars. A scroll view
  // resting at the top of its content stays there, below the bar.
  bool automaticallyAdjustsScrollViewInsets() const { return automaticallyAdjustsScrollViewInsets_; }
  void setAutomaticallyAdjustsScrollViewInsets(bool a);
  // The containers call it after placing the view.
  void updateAutomaticScrollViewInsets();

  // Containment.
  std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
  const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
  // Calls willMoveToParentViewController(this) on the child; the caller adds its view
  // and then calls child->didMoveToParentViewController(this).
  void addChildViewController(const std::shared_ptr<ViewController>& child);
  // The caller first calls willMoveToParentViewController(nullptr); this calls
  // didMoveToParentViewController(nullptr).
  void removeFromParentViewController();
  virtual void willMoveToParentViewController(ViewController* /*parent*/) {}
  virtual void didMoveToParentViewController(ViewController* /*parent*/) {}
  // The nearest ancestors of those kinds (this one included for the navigation controller
  // of a navigation controller's own children only).
  std::shared_ptr<NavigationController> navigationController() const;
  std::shared_ptr<TabBarController> tabBarController() const;

  // Presentation, full screen from the bottom. The presenting controller is the root of
  // this controller's containment tree, or the controller it presents from; presenting
  // from a controller that already presents something, or that is not in a window, does
  // nothing (and runs no completion), as on the phone.
  void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                             std::function<void()> completion = {});
  // On a presenter: dismisses what it presents and everything above it at once. On a
  // presented controller (or a child of one) with nothing above it: asks its presenter.
  void dismissViewController(bool animated, std::function<void()> completion = {});
  // What this controller (or its containment root) presents, and what presents it.
  std::shared_ptr<ViewController> presentedViewController() const;
  std::shared_ptr<ViewController> presentingViewController() const;
  // Read when this controller is presented.
  ModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
  void setModalPresentationStyle(ModalPresentationStyle style) { modalPresentationStyle_ = style; }
  bool isBeingPresented() const { return beingPresented_; }
  bool isBeingDismissed() const { return beingDismissed_; }

  std::shared_ptr<Responder> nextResponder() const override;

  // How long the containers' animated transitions take.
  static constexpr double kTransitionDuration = 0.35;

 protected:
  // The children whose appearance follows this controller's; by default every child whose
  // view is loaded and inside this controller's view.
  virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren() const;

 private:
  void setParent(ViewController* parent);
  std::shared_ptr<ViewController> containmentRoot() const;
  bool coversPresenter() const;
  void finishPresentation(bool animated, std::function<void()> completion);
  void finishDismissal(const std::vector<std::shared_ptr<ViewController>>& gone, bool animated,
                       std::function<void()> completion);

  std::shared_ptr<View> view_;
  std::string title_;
  std::shared_ptr<NavigationItem> navigationItem_;
  std::shared_ptr<TabBarItem> tabBarItem_;
  std::vector<std::shared_ptr<BarButtonItem>> toolbarItems_;
  std::weak_ptr<ViewController> parent_;
  std::vector<std::shared_ptr<ViewController>> children_;
  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  // Where this presenter's view lived before it was covered, to put it back on dismissal.
  std::weak_ptr<View> coveredViewSuperview_;
  AppearanceState appearance_ = AppearanceState::Disappeared;
  bool appearanceAnimated_ = false;
  bool hidesBottomBarWhenPushed_ = false;
  unsigned edgesForExtendedLayout_ = RectEdgeAll;
  bool extendedLayoutIncludesOpaqueBars_ = false;
  bool automaticallyAdjustsScrollViewInsets_ = true;
  // What the automatic insets added, and to which scroll view.
  std::weak_ptr<ScrollView> insetScrollView_;
  gfx::EdgeInsets automaticInsets_;
  ModalPresentationStyle modalPresentationStyle_ = ModalPresentationStyle::FullScreen;
  bool beingPresented_ = false;
  bool beingDismissed_ = false;
  bool loadingView_ = false;
};

}  // namespace ui
