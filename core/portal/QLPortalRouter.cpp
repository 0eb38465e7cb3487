/*
 * Acts as the portal's delegate and carries out transfers against the app's root tab bar
 * controller, whose tabs are navigation controllers. Each tab is identified by the class name of
 * its navigation stack's root. Transfers switch to the tab a target belongs to, popping it to its
 * root, then require sign-in when needed, and finally report the source and target on the main
 * queue. The top controller is found from the selected tab's stack down through presented
 * controllers. Sign-in presents a start-login screen built by the maker installed through
 * setStartLoginMaker, and nothing is presented until one is set.
 */
#include "core/portal/QLPortalRouter.h"

#include <chrono>

#include "core/portal/QLPortal.h"
#include "core/portal/QLPortalable.h"
#include "core/portal/QLRootTabBarController.h"
#include "core/services/QLUserService.h"
#include "core/util/QLBaseViewController.h"
#include "fnd/RunLoop.h"
#include "kit/QLNavigationController.h"
#include "ui/NavigationController.h"

namespace {

using namespace std::chrono_literals;

// Empty until setStartLoginMaker is called.
QLPortalRouter::StartLoginMaker& startLoginMaker() {
  static QLPortalRouter::StartLoginMaker maker;
  return maker;
}

// Null when the selected tab is not a navigation controller.
std::shared_ptr<ui::NavigationController> selectedNavigation(QLRootTabBarController& root) {
  return std::dynamic_pointer_cast<ui::NavigationController>(root.selectedViewController());
}

// A borrowed pointer to the stack's first controller; null for non-navigation controllers and
// empty stacks.
ui::ViewController* rootOf(const std::shared_ptr<ui::ViewController>& controller) {
  auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller);
  if (!navigation || navigation->viewControllers().empty()) return nullptr;
  return navigation->viewControllers().front().get();
}

}  // namespace

std::shared_ptr<QLPortalRouter> QLPortalRouter::shared() {
  // Held as a shared pointer so registerDelegate can hand the portal this same instance.
  static std::shared_ptr<QLPortalRouter> router(new QLPortalRouter());
  return router;
}

QLPortalRouter& QLPortalRouter::sharedRouter() { return *shared(); }

void QLPortalRouter::setStartLoginMaker(StartLoginMaker maker) {
  startLoginMaker() = std::move(maker);
}

void QLPortalRouter::registerDelegate() { QLPortal::setDelegate(shared()); }

void QLPortalRouter::resetCurrentViewHierarchy() {
  auto root = QLRootTabBarController::appRoot();
  auto navigation = root ? selectedNavigation(*root) : nullptr;
  if (!navigation) return;
  // Popping comes first, then whatever the tab presents is dismissed; both happen without
  // animation.
  navigation->popToRootViewController(false);
  if (navigation->presentedViewController()) navigation->dismissViewController(false);
}

std::string QLPortalRouter::currentRootViewControllerClassName() const {
  auto root = QLRootTabBarController::appRoot();
  return root ? ql_classNameOf(rootOf(root->selectedViewController())) : std::string();
}

QLPortalRouter::ViewControllerPtr QLPortalRouter::getAndShowRootViewControllerWithClass(
    const std::string& className) {
  auto root = QLRootTabBarController::appRoot();
  if (!root) return nullptr;
  std::shared_ptr<ui::ViewController> chosen;
  if (!className.empty()) {
    // The loop does not stop at a match, so when several tabs match, the last one ends up
    // selected.
    for (const auto& tab : root->viewControllers()) {
      if (ql_classNameOf(rootOf(tab)) != className) continue;
      root->setSelectedViewController(tab);
      chosen = tab;
    }
  }
  // An empty or unmatched class name keeps the tab already selected.
  if (!chosen) chosen = root->selectedViewController();
  auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(chosen);
  if (!navigation) return nullptr;
  navigation->popToRootViewController(false);
  // After popToRootViewController, the top is the tab's root controller.
  return navigation->topViewController();
}

QLPortalRouter::ViewControllerPtr QLPortalRouter::topController() const {
  auto root = QLRootTabBarController::appRoot();
  auto navigation = root ? selectedNavigation(*root) : nullptr;
  ViewControllerPtr controller = navigation ? navigation->topViewController() : nullptr;
  while (controller) {
    auto presented = controller->presentedViewController();
    if (!presented) break;
    controller = presented;
    // A presented navigation controller stands for its top controller, and the walk goes on from
    // there.
    if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(presented)) {
      controller = stack->topViewController();
    }
  }
  return controller;
}

std::optional<QLPortalRouter::ViewControllerPtr> QLPortalRouter::currentViewController() {
  // Returns a value even when it holds null, so the portal does not do its own window walk.
  return topController();
}

bool QLPortalRouter::showViewController(const ViewControllerPtr& controller,
                                        const ViewControllerPtr& source, long segue) {
  // Returns true on every path, including when nothing is shown, so the portal's own segue
  // handling does not run.
  if (!controller || !source) return true;
  switch (segue) {
    case 2:
      source->presentViewController(controller, true);
      break;
    case 3:
      // A navigation controller cannot be pushed onto another's stack: present it.
      source->presentViewController(std::make_shared<QLNavigationController>(controller), true);
      break;
    // Segues 0, 1 and any other value push onto the source's navigation stack, animated unless the
    // value is 1.
    default:
      if (auto navigation = source->navigationController()) {
        navigation->pushViewController(controller, segue != 1);
      }
      break;
  }
  return true;
}

void QLPortalRouter::transferFromViewController(const ViewControllerPtr& source,
                                                ViewControllerPtr& target,
                                                const std::optional<fnd::Url>&,
                                                TransferCompletion completion) {
  // A null target returns without calling the completion.
  if (!target) return;
  auto sourcePortalable = std::dynamic_pointer_cast<QLPortalable>(source);
  // A source that names its own root class takes priority; otherwise the selected tab's root class
  // is used.
  const std::string current = sourcePortalable ? sourcePortalable->rootViewControllerClassName()
                                               : currentRootViewControllerClassName();
  const std::string targetName = ql_classNameOf(target.get());
  if (!targetName.empty() && current == targetName) {
    // Already the tab in question: back to its root, nothing more to wait for.
    if (auto shown = getAndShowRootViewControllerWithClass(current)) target = shown;
    // On this path the completion is not called.
    return;
  }
  ViewControllerPtr finalSource = source;
  auto targetPortalable = std::dynamic_pointer_cast<QLPortalable>(target);
  if (targetPortalable) {
    const std::string home = targetPortalable->rootViewControllerClassName();
    // For example, a target whose home is "Profile", opened from the "Feed" tab, selects the
    // Profile tab and makes that tab's root the source.
    if (home != current) {
      auto shown = getAndShowRootViewControllerWithClass(home);
      // When the target is itself a tab root, the live instance in that tab replaces the new one.
      if (home == targetName && shown) target = shown;
      finalSource = shown;
    }
  }
  // Sign-in is asked only for a portalable target that requires it and only while no user is
  // available.
  const bool needSignIn = !QLUserService::sharedUserService().userAvailable() &&
                          targetPortalable && targetPortalable->needSignIn();
  // Captures target after any replacement above, so the completion sees the controller actually in
  // use.
  signInIfNeeded(needSignIn, [finalSource, finalTarget = target, completion] {
    // The completion runs on the main queue no sooner than 10 ms later, and after sign-in when
    // sign-in was needed.
    fnd::mainQueue().after(10ms, [finalSource, finalTarget, completion] {
      if (completion) completion(finalSource, finalTarget);
    });
  });
}

void QLPortalRouter::signInIfNeeded(bool needSignIn, std::function<void()> completionHandler) {
  if (needSignIn) {
    // The transfer's completion becomes the did-sign-in block, so it runs only if the login flow
    // calls that block; the presentation completion is empty.
    presentLoginControllerWithCompletion([] {}, std::move(completionHandler));
    return;
  }
  if (completionHandler) completionHandler();
}

void QLPortalRouter::presentLoginControllerWithCompletion(std::function<void()> completion,
                                                          std::function<void()> didSignInBlock) {
  auto root = QLRootTabBarController::appRoot();
  if (!root) return;
  // The top of what the root presents: a start screen anywhere in that chain, under the
  // sign-in form pushed on it too, is the one the parent already has.
  std::shared_ptr<ui::ViewController> presenter = root;
  for (auto presented = root->presentedViewController(); presented; presented = presented->presentedViewController()) {
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(presented);
    ui::ViewController* bottom = stack ? rootOf(stack) : presented.get();
    if (ql_classNameOf(bottom) == kQLStartLoginClassName) {
      // When a start screen is already up, only the presentation completion runs, and the
      // did-sign-in block is not passed on.
      if (completion) completion();
      return;
    }
    presenter = presented;
  }
  // With no maker set, nothing is presented and neither block runs.
  if (!startLoginMaker()) return;
  auto startLogin = startLoginMaker()(std::move(didSignInBlock));
  // The start screen is wrapped in a new navigation controller and presented, animated, from the
  // top of the root's presented chain.
  presenter->presentViewController(std::make_shared<QLNavigationController>(startLogin), true,
                                   std::move(completion));
}
