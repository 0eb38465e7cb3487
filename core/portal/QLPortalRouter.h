#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/portal/QLPortalDelegate.h"
#include "fnd/Url.h"

namespace ui {
class ViewController;
}  // namespace ui

// Moves the parent between the tabs and screens of the app for deep links and for screens
// that need a sign-in first. It knows the app's shape: the root tab bar with one navigation
// controller per tab, and screens that say through QLPortalable under which tab root they
// live. Main thread only.
class QLPortalRouter : public QLPortalDelegate {
 public:
  using ViewControllerPtr = std::shared_ptr<ui::ViewController>;
  // (source after any tab switch, target after any replacement).
  using TransferCompletion = std::function<void(const ViewControllerPtr&, const ViewControllerPtr&)>;
  // Makes the start screen that runs the given block after a successful sign-in. The start
  // screen lives in the account flow above this layer, so the app sets it at load time.
  using StartLoginMaker = std::function<ViewControllerPtr(std::function<void()> didSucessBlock)>;

  static QLPortalRouter& sharedRouter();

  static void setStartLoginMaker(StartLoginMaker maker);

  // Makes the router the portal's delegate (start-up never does).
  void registerDelegate();

  // Pops the selected tab to its root and dismisses what its stack presents, unanimated.
  void resetCurrentViewHierarchy();
  // The class name of the selected tab's root; empty without tabs.
  std::string currentRootViewControllerClassName() const;
  // Selects the tab whose root has the class name (the selected tab when none has, or for an
  // empty name), pops it to its root and answers that root; null without tabs.
  static ViewControllerPtr getAndShowRootViewControllerWithClass(const std::string& className);
  // The controller the parent sees: the selected tab's top, then down through what is
  // presented (into a presented stack's top); null inside before the tabs are built.
  std::optional<ViewControllerPtr> currentViewController() override;

  // 1 pushes without animation, 2 presents, 3 presents inside a new QLNavigationController,
  // anything else pushes animated. Always handled.
  bool showViewController(const ViewControllerPtr& controller, const ViewControllerPtr& source,
                          long segue) override;
  // Brings `target` forward from `source` (null: the selected tab). A tab root switches to
  // its tab and stops there; another screen switches to the tab it lives under, passes the
  // sign-in gate and calls the completion 10 ms later. `target` may be replaced by the root
  // really shown. A null target does nothing.
  void transferFromViewController(const ViewControllerPtr& source, ViewControllerPtr& target,
                                  const std::optional<fnd::Url>& url,
                                  TransferCompletion completion);
  // With `needSignIn`, the start screen runs the handler after a sign-in; else it runs now.
  void signInIfNeeded(bool needSignIn, std::function<void()> completionHandler);
  // Presents the start screen, animated, in a QLNavigationController from the root, or over
  // what the root presents (at a sign-out the root has taken all that away). Never a second
  // one: while a start screen is anywhere in the root's presented chain, also with screens
  // pushed on it, that one stays and only `completion` runs.
  void presentLoginControllerWithCompletion(std::function<void()> completion,
                                            std::function<void()> didSignInBlock);

 private:
  QLPortalRouter() = default;
  // The controller currentViewController reaches, null before the tabs are built.
  ViewControllerPtr topController() const;
  static std::shared_ptr<QLPortalRouter> shared();
};

inline constexpr const char* kQLStartLoginClassName = "QLStartLoginViewController";
