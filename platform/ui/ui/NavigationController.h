#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "fnd/Clock.h"
#include "gfx/Geometry.h"
#include "ui/ViewController.h"

namespace ui {

class GestureRecognizer;
class NavigationBar;
class NavigationController;
class Toolbar;
class View;

// Held weakly.
class NavigationControllerDelegate {
 public:
  virtual ~NavigationControllerDelegate() = default;
  virtual void willShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
  virtual void didShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
};

// A stack of controllers under a navigation bar. Changes of the top animate as a slide
// from the right (push) or to the right (pop) over kTransitionDuration; the callbacks come
// in the phone's order: the old top's willDisappear, the new top's willAppear, the
// delegate's willShow, then, when the slide ends, the old top's didDisappear, the new
// top's didAppear and the delegate's didShow. A change asked for while a slide runs first
// ends that slide at once. Only a controller on screen hears of appearance; off screen the
// views change silently.
//
// The interactive pop follows a finger from the left edge (interactivePopGestureRecognizer,
// whose target named "handleNavigationTransition:" any other recognizer may take over):
// lifting past half the width, or flicking right, completes it; otherwise it is cancelled,
// and then the revealed controller hears willDisappear/didDisappear and the top one
// willAppear/didAppear again.
//
// Its own toolbar (hidden until asked for) stands at the bottom of its view with the top
// controller's toolbar items, over the content as a translucent bar does; while shown, the
// automatic scroll-view insets keep the content's end clear of it.
class NavigationController : public ViewController {
 public:
  static constexpr double kStatusBarHeight = 20;
  static constexpr double kBarHideDuration = 0.2;
  static constexpr const char* kTransitionActionName = "handleNavigationTransition:";

  // The root joins as a child when the view loads or the stack first changes, whichever
  // comes first (a constructor cannot hand out this controller yet).
  explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
  virtual void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
  std::shared_ptr<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
  // What the stack shows now: the top, or what the top presents.
  std::shared_ptr<ViewController> visibleViewController() const;

  virtual void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
  virtual std::shared_ptr<ViewController> popViewController(bool animated);
  virtual std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* controller,
                                                                          bool animated);
  virtual std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
  bool isTransitioning() const { return transition_.has_value(); }

  const std::shared_ptr<NavigationBar>& navigationBar();
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated);
  // Where the bar sits while shown, even while it is hidden: a screen pushed from one that
  // hides the bar lays itself out before the bar comes back.
  gfx::Rect shownNavigationBarFrame() const { return barFrame(false); }

  const std::shared_ptr<Toolbar>& toolbar();
  bool isToolbarHidden() const { return toolbarHidden_; }
  // Animated, the toolbar slides out of or into the bottom edge over kBarHideDuration.
  void setToolbarHidden(bool hidden, bool animated);
  // Where the toolbar sits while shown.
  gfx::Rect shownToolbarFrame() const { return toolbarFrame(false); }
  // Puts the top controller's toolbar items on the toolbar; a controller calls it when
  // its items change.
  void reloadToolbarItems();

  std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<NavigationControllerDelegate> d) { delegate_ = std::move(d); }

  // Made with the view: a pan that begins within 20 points of the left edge.
  const std::shared_ptr<GestureRecognizer>& interactivePopGestureRecognizer();
  // The transition handler: drives the interactive pop from any recognizer's states and
  // its location in this controller's view.
  void handleNavigationTransition(GestureRecognizer& recognizer);
  // The same steps by code: begin (false when no pop can start), move to a fraction of the
  // width, then complete or cancel.
  bool beginInteractivePop();
  void updateInteractivePop(double fraction);
  void finishInteractivePop(bool complete);

  void loadView() override;
  void viewWillLayoutSubviews() override;

 protected:
  std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;

 private:
  struct Transition {
    std::uint64_t serial = 0;
    std::shared_ptr<ViewController> from;
    std::shared_ptr<ViewController> to;
    std::vector<std::shared_ptr<ViewController>> removed;
    std::vector<std::shared_ptr<ViewController>> added;
    bool animated = false;
    bool visible = false;
    bool interactive = false;
    double fraction = 0;
  };
  void changeStack(std::vector<std::shared_ptr<ViewController>> stack, bool animated, bool isPush);
  void finishTransition(std::uint64_t serial);
  void finishInteractive(std::uint64_t serial, bool complete);
  void completeRunningTransition();
  void adoptRootController();
  void installTopView(const std::shared_ptr<ViewController>& controller, bool below,
                      const std::shared_ptr<ViewController>& other);
  void layoutBarAndContent();
  // Where `controller`'s view goes (null: the top's).
  gfx::Rect contentFrame(const ViewController* controller = nullptr);
  gfx::Rect barFrame(bool hidden) const;
  gfx::Rect toolbarFrame(bool hidden) const;
  void updateBottomBar();
  void syncBarItems();

  std::vector<std::shared_ptr<ViewController>> stack_;
  std::shared_ptr<NavigationBar> bar_;
  std::shared_ptr<Toolbar> toolbar_;
  std::shared_ptr<View> container_;
  std::shared_ptr<GestureRecognizer> popRecognizer_;
  std::weak_ptr<NavigationControllerDelegate> delegate_;
  std::optional<Transition> transition_;
  std::uint64_t nextSerial_ = 1;
  bool barHidden_ = false;
  bool toolbarHidden_ = true;
  // Finger samples of the interactive pop, for its release speed.
  double dragStartX_ = 0;
  double lastX_ = 0;
  fnd::Seconds lastTime_{0};
  double velocityX_ = 0;
};

}  // namespace ui
